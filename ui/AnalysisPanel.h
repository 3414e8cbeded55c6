#pragma once
// The time statistics: a summary button per level type with its total best time and whether it is
// fully cleared, and per type a detail view with one row per level and a bar chart of the best times
// (one bar per level; the slow ones stand out). Opening a detail view grants the speed achievements.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/LevelData.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class CuruePanel;

class AnalysisBtnItem : public eng::Component {
public:
    LevelType levelType = LevelType::None;
    eng::Ref<eng::Text> nameAndTimeText, stateText;
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::Button> btn;

    void Start() override;
    void Init(LevelType _levelType);
    void OnBtnPress();
};

class AnalysisLevelItem : public eng::Component {
public:
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::Text> nameAndTimeText, stateText;
    LevelType levelType = LevelType::None;
    int levelId = 0;

    void Init(LevelType lt, int id);
};

class AnalysisPanel : public BasePanelUI {
public:
    // Speed achievements: the type's total best time must be at most this many seconds.
    static constexpr float kEasyTimeLimit = 250, kNormalTimeLimit = 800, kHardTimeLimit = 800;
    // A bar is drawn as slow when its time is above this many times the type's average.
    static constexpr float kSlowFactor = 1.25f;

    eng::Ref<eng::Image> titleImage;
    eng::Color titleBgDefautColor = eng::Color::White();
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Button> back1Btn, back2Btn;
    eng::Ref<AnalysisBtnItem> easyBtn, normalBtn, hardBtn, hellBtn, exBtn, exScaleBtn, allBtn;
    eng::Ref<eng::GameObject> buttonRoot;
    eng::Ref<eng::GameObject> scroolObject;
    eng::Ref<eng::GameObject> gridTsf;
    eng::Ref<eng::GameObject> levelItemTemplate;
    eng::Ref<eng::Text> levelTypeAnalysisText;
    std::vector<eng::Ref<AnalysisLevelItem>> anlevelItems;
    // The chart of the detail view, one bar per level; the tallest bar is chartBarHeight units.
    eng::Ref<CuruePanel> chart;
    float chartBarHeight = 400;
    eng::Color slowBarColor = {0.24f, 0.26f, 0.35f, 1};  // dark slate: apart from all six type colours
    eng::Color noTimeBarColor = {0.6f, 0.6f, 0.6f, 1};
    // A level without a time keeps a stub this many units tall, so that the gap reads as "no time yet".
    static constexpr float kStubHeight = 4;

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    void Show() override;
    // Back returns from a detail view to the summary, and closes the summary.
    bool OnBack() override;
    void UpdateBtnItem();
    void ShowLevelAnalysis(LevelType levelType);
    void UpdateAnalysisItems(LevelType levelType);
    void UpdateChart(LevelType levelType);
    void ShowSummary();
    void HideAllLevelItem();
    AnalysisLevelItem* CreateLevelItem();
    bool InDetail() const;

    void OnBack1();
    void OnBack2();

    // "{0}s" with the time rounded to two decimals, without trailing zeros.
    static std::string GetStrTimeHMS(float time);
    // Bar heights as fractions of the tallest time (0 for a level without a time).
    static std::vector<float> BarHeights(const std::vector<float>& times);
    // Which bars are slow: a time above kSlowFactor times the average of the timed levels.
    static std::vector<bool> SlowBars(const std::vector<float>& times);
    static AnalysisPanel* Current();
};
