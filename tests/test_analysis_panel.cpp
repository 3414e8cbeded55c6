// The time statistics in the real main scene: the summary per level type, the detail rows, the bar
// chart of best times, and the speed achievements granted when a detail view opens.
#include <map>

#include "engine/ui/Image.h"
#include "game/AchievementCtrl.h"
#include "test_gamepanels_fixture.h"
#include "engine/ui/Text.h"
#include "ui/AnalysisPanel.h"
#include "ui/CuruePanel.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kWin = "UIRootCanvas/AnalysisPanel/Root/Window/";
constexpr const char* kOpen = "UIRootCanvas/StartPanel/Root/StartRoot/ButtonBar/AnalysisButton";
constexpr const char* kRows = "UIRootCanvas/AnalysisPanel/Root/Window/ScrollObject/ScrollView/Grid/";

// A store with `times` as best clear times (level id -> seconds) and `unlocked` as the furthest
// unlocked level of each type.
std::function<void()> Store(std::map<int, float> times, std::map<std::string, int> unlocked) {
    return [times, unlocked] {
        for (auto& [id, t] : times) eng::Prefs::SetFloat("cleartime" + std::to_string(id), t);
        for (auto& [type, id] : unlocked) eng::Prefs::SetInt("CurGameLevel" + type, id);
    };
}
// Every Easy level timed: 25 of `each` seconds and the last of `last`.
std::map<int, float> EasyTimes(float each, float last) {
    std::map<int, float> t;
    for (int id = 1; id <= 25; ++id) t[id] = each;
    t[26] = last;
    return t;
}
}  // namespace

class AnalysisPanelTest : public GamePanelsTest {
protected:
    void Open() {
        Click(kOpen);
        panel = UIManager::FindPanel<AnalysisPanel>();
        ASSERT_TRUE(panel && panel->IsShow());
    }
    std::string W(const std::string& child) { return kWin + child; }
    const AchievementData* Ach(AchievementType t) { return AchievementCtrl::Instance()->GetAchievementData(t); }
    AnalysisPanel* panel = nullptr;
};

TEST_F(AnalysisPanelTest, TheSummaryShowsTotalsAndFullClears) {
    std::map<int, float> times = EasyTimes(9.5f, 12.5f);
    times[101] = 30.25f;
    times[102] = 12.004f;
    // Normal: its last level unlocked, but not yet won.
    before = Store(times, {{"Easy", 26}, {"Normal", 136}});
    Boot();
    Open();
    EXPECT_EQ(TextAt(W("Header/Title")), "Time Stats");
    EXPECT_EQ(TextAt(W("ButtonRoot/EasyBtn/NameAndTime")), "Easy   250s");
    EXPECT_EQ(TextAt(W("ButtonRoot/EasyBtn/State")), "Cleared");
    EXPECT_EQ(TextAt(W("ButtonRoot/NormalBtn/NameAndTime")), "Normal   42.25s");
    EXPECT_EQ(TextAt(W("ButtonRoot/NormalBtn/State")), "Not Cleared");
    EXPECT_EQ(TextAt(W("ButtonRoot/HardBtn/NameAndTime")), "Hard   0s");
    EXPECT_EQ(TextAt(W("ButtonRoot/ExBtn/NameAndTime")), "Extra·Bonus   0s");
    EXPECT_EQ(TextAt(W("ButtonRoot/AllBtn/NameAndTime")), "All");  // keeps its scene look
    // The "all" button only resets the title.
    Click(W("ButtonRoot/AllBtn"));
    EXPECT_TRUE(Active(W("ButtonRoot")));
    EXPECT_FALSE(Active(W("ScrollObject")));
    EXPECT_EQ(TextAt(W("Header/Title")), "Time Stats");
}

TEST_F(AnalysisPanelTest, DetailRowsShowEachLevelsTimeAndStateAndBackReturns) {
    before = Store({{1, 12.5f}, {2, 83.456f}, {4, 150}, {8, 7}}, {{"Easy", 5}});
    Boot();
    Open();
    Click(W("ButtonRoot/EasyBtn"));
    EXPECT_EQ(TextAt(W("Header/Title")), "Easy");
    EXPECT_FALSE(Active(W("ButtonRoot")));
    EXPECT_TRUE(Active(W("Back2Btn")));
    EXPECT_FALSE(Active(W("Back1Btn")));
    struct Row {
        int n;
        const char* text;
        const char* state;
    };
    for (Row r : {Row{1, "Easy1    12.5s", "Cleared"}, Row{2, "Easy2    83.46s", "Cleared"}, Row{3, "Easy3    0s", "Not Cleared"},
                  Row{4, "Easy4    150s", "Cleared"}, Row{8, "Easy8    7s", "Not Cleared"}, Row{26, "Easy26    0s", "Not Cleared"}}) {
        std::string row = std::string(kRows) + "Row" + std::to_string(r.n) + "/";
        EXPECT_EQ(TextAt(row + "NameAndTime"), r.text);
        EXPECT_EQ(TextAt(row + "State"), r.state) << r.text;
    }
    EXPECT_EQ(TextAt(W("ScrollObject/Total")), "Total: 252.96s");
    EXPECT_FALSE(Active(std::string(kRows) + "Row27"));
    // Back (the key) returns to the summary first, then closes.
    eng::Input::SetKey(eng::Key::Escape, true);
    Frames(1);
    eng::Input::SetKey(eng::Key::Escape, false);
    EXPECT_TRUE(Active(W("ButtonRoot")));
    EXPECT_FALSE(Active(std::string(kRows) + "Row1"));
    EXPECT_EQ(TextAt(W("Header/Title")), "Time Stats");
    EXPECT_TRUE(panel->IsShow());
    Click(W("Back1Btn"));
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(AnalysisPanelTest, TheChartHasABarPerLevelAndMarksTheSlowOnes) {
    before = Store({{1, 10}, {2, 10}, {3, 40}, {5, 10}}, {{"Easy", 6}});
    Boot();
    Open();
    Click(W("ButtonRoot/HardBtn"));
    Click(W("Back2Btn"));
    Click(W("ButtonRoot/EasyBtn"));
    CuruePanel* chart = panel->chart.get();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->itemList.size(), 32u);  // the pool grew to the longest type seen and keeps its bars
    int shown = 0;
    for (auto& b : chart->itemList) shown += b->gameObject()->activeSelf();
    EXPECT_EQ(shown, 26);
    EXPECT_EQ(chart->BarCount(), 26u);
    auto bar = [&](int i) { return chart->itemList[size_t(i)]->barImage.get(); };
    auto height = [&](int i) { return bar(i)->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta.y; };
    EXPECT_FLOAT_EQ(height(2), panel->chartBarHeight);  // the slowest level fills the chart
    EXPECT_FLOAT_EQ(height(0) * 4, height(2));
    EXPECT_FLOAT_EQ(height(3), AnalysisPanel::kStubHeight);  // no time: a stub
    EXPECT_EQ(bar(2)->color, panel->slowBarColor);
    EXPECT_EQ(bar(3)->color, panel->noTimeBarColor);
    EXPECT_EQ(bar(0)->color, gc->GetLevelTypeColor(LevelType::Easy));
    // Numbers under the first bar and every fifth, so that 26 to 71 narrow bars stay readable.
    auto label = [&](int i) { return chart->itemList[size_t(i)]->indexText.get(); };
    EXPECT_EQ(label(4)->text, "5");
    EXPECT_TRUE(label(0)->enabled() && label(4)->enabled() && label(9)->enabled());
    EXPECT_FALSE(label(1)->enabled() || label(5)->enabled());

    EXPECT_EQ(AnalysisPanel::BarHeights({0, 5, 20, 10}), (std::vector<float>{0, 0.25f, 1, 0.5f}));
    EXPECT_EQ(AnalysisPanel::BarHeights({0, 0}), (std::vector<float>{0, 0}));
    EXPECT_EQ(AnalysisPanel::SlowBars({10, 10, 40, 0}), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(AnalysisPanel::SlowBars({40}), (std::vector<bool>{false}));  // one level is never slow
}

TEST_F(AnalysisPanelTest, SpeedAchievementsComeWithTheDetailViewOnce) {
    struct Case {
        const char* name;
        std::map<int, float> times;
        int easyUnlocked;
        bool granted;
    };
    std::map<int, float> oneMissing = EasyTimes(9, 9);
    oneMissing.erase(7);
    for (const Case& c : {Case{"exactly 250", EasyTimes(9.5f, 12.5f), 26, true}, Case{"250.01", EasyTimes(9.5f, 12.51f), 26, false},
                          Case{"not passed", EasyTimes(5, 5), 25, false}, Case{"a level without a time", oneMissing, 26, false}}) {
        SCOPED_TRACE(c.name);
        before = Store(c.times, {{"Easy", c.easyUnlocked}});
        Boot();
        Open();
        EXPECT_FALSE(Ach(AchievementType::LevelEasyTime)->isComplete);  // the summary grants nothing
        Click(W("ButtonRoot/EasyBtn"));
        EXPECT_EQ(Ach(AchievementType::LevelEasyTime)->isComplete, c.granted);
        EXPECT_EQ(Ach(AchievementType::LevelEasyTime)->curValue, c.granted ? 1 : 0);
        Click(W("Back2Btn"));
        Click(W("ButtonRoot/EasyBtn"));
        EXPECT_EQ(Ach(AchievementType::LevelEasyTime)->curValue, c.granted ? 1 : 0);
        EXPECT_FALSE(Ach(AchievementType::LevelNormalTime)->isComplete);
        TearDown();
    }
}

TEST(AnalysisTimes, TwoDecimalsWithoutTrailingZeros) {
    struct Case {
        float t;
        const char* text;
    };
    for (Case c : {Case{83.456f, "83.46s"}, Case{12.5f, "12.5s"}, Case{150, "150s"}, Case{0, "0s"}, Case{7.1f, "7.1s"}})
        EXPECT_EQ(AnalysisPanel::GetStrTimeHMS(c.t), c.text) << c.t;
}
