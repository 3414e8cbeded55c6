#pragma once
// The first screen and hub: the start half (title, version, the buttons to level selection, settings,
// achievements, statistics, rating, sharing, forum, more games, age notice) and the level half (the
// level-type tabs and the grid of level buttons).
#include <vector>

#include "foundation/EventManager.h"
#include "game/LevelData.h"
#include "ui/BasePanelUI.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
class LevelItem;

class StartPanel : public BasePanelUI {
public:
    // ---------------------------------------------------------------- start half and frame
    eng::Ref<eng::Text> versionText;
    eng::Ref<eng::GameObject> startRoot;
    eng::Ref<eng::GameObject> levelRoot;
    eng::Ref<eng::Text> gameTitle;  // shared with the level half
    eng::Ref<eng::Button> settingButton;
    eng::Ref<eng::Button> rateUsButton;
    eng::Ref<eng::Button> achievementButton;
    eng::Ref<eng::GameObject> achievementRedPoint;
    eng::Ref<eng::Button> analysisButton;
    eng::Ref<eng::Button> shareButton;
    eng::Ref<eng::Button> fourmButton;
    eng::Ref<eng::Button> moreButton;
    eng::Ref<eng::Button> ageButton;
    eng::Ref<eng::Button> levelButton;
    eng::Ref<eng::Button> exLevelButton;

    // ---------------------------------------------------------------- level half
    eng::Ref<eng::GameObject> normalButtonGridObj;
    eng::Ref<eng::GameObject> exButtonGridObj;
    eng::Ref<eng::Button> easyButton, normalButton, hardButton, hellButton;
    eng::Ref<eng::Text> easyText, normalText, hardText, hellText;
    eng::Ref<eng::Text> easyProgressText, normalProgressText, hardProgressText, hellProgressText;
    eng::Ref<eng::Button> exBaoButton, exScaleButton;
    eng::Ref<eng::Text> exBaoText, exScaleText;
    eng::Ref<eng::Text> exBaoProgressText, exScaleProgressText;
    eng::Ref<eng::Text> exProgressText;
    eng::Ref<eng::GameObject> gridTsf;
    eng::Ref<eng::RectTransform> rectGridTsf;
    eng::Ref<eng::GameObject> levelItemTemplate;
    std::vector<eng::Ref<LevelItem>> levelItems;
    LevelType curLevelType = LevelType::Easy;
    eng::Ref<eng::Button> backButton;

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    void Show() override;
    void OnEnable() override;
    void OnDisable() override;
    // Back leaves the level selection for the start half.
    bool OnBack() override;

    void ShowStart();
    void UpdateRedPoint();
    void UpdateVersion();
    void VeskLogicFinish(const void* sender, const VeskEvent::Event& eArgs);

    void ShowLevelPanel(LevelType levelType);
    void ShowNormalLevel();
    void ShowExLevel();
    void UpdateLevelGrid(LevelType levelType);
    void UpdateLevelItems();
    void SetScrollViewPos();
    LevelItem* CreateLevelItem();
    void HideAllLevelItem();

    // The scroll position that shows the furthest unlocked level: a = its number within the type.
    static float ScrollYFor(int a);
    // "({0}/{1})" with the passed and total counts of a type.
    static std::string ProgressText(LevelType lt);

    // Button handlers.
    void OnLevelButton();
    void OnExLevelButton();
    void OnSettingButton();
    void OnRateUsButton();
    void OnAchievementButton();
    void OnAnalysisButton();
    void OnShareButton();
    void OnFourmButton();
    void OnMoreButton();
    void OnAgeButton();
    void OnBackButton();
    void OnEasyButton();
    void OnNormalButton();
    void OnHardButton();
    void OnHellButton();
    void OnExBaoButton();
    void OnExScaleButton();
};
