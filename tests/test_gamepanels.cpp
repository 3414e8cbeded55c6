// The start screen and the level select of the main scene, driven by clicks through the frame loop.
#include "test_gamepanels_fixture.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Localization.h"
#include "game/AchievementCtrl.h"
#include "ui/GamePanelUtil.h"
#include "ui/LevelItem.h"
#include "ui/LevelPanel.h"

using eng::W;

namespace {
// Stores the furthest unlocked id of a type straight in the preferences. It belongs in `before`,
// which Boot calls once the store is open and before the scene loads; a running game is changed
// through gc->SetMaxLevel instead.
void SetMax(LevelType t, int id) {
    eng::Prefs::SetInt("CurGameLevel" + LevelTypeName(t), id);
}
}  // namespace

TEST_F(GamePanelsTest, TheGameOpensOnTheStartHalf) {
    Boot();
    StartPanel* sp = gc->startPanel.get();
    ASSERT_NE(sp, nullptr);
    EXPECT_TRUE(sp->IsShow());
    EXPECT_TRUE(Active("UIRootCanvas/StartPanel/Root/StartRoot"));
    EXPECT_FALSE(Active("UIRootCanvas/StartPanel/Root/LevelRoot"));
    EXPECT_EQ(TextAt("UIRootCanvas/StartPanel/Root/GameTitle"), "Tarvo");
    EXPECT_EQ(TextAt("UIRootCanvas/StartPanel/Root/VersionText"), "1.0.0_G");
    EXPECT_EQ(TextAt(std::string(kStart) + "LevelButton/Label"), "Play");
    // Active is false for an absent object as well as for a hidden one, so this asks only that
    // none of these panels is on screen.
    for (const char* other : {"PlayPanel", "PausePanel", "ResultPanel", "LevelPanel", "AchievementPanel"})
        EXPECT_FALSE(Active(std::string("UIRootCanvas/") + other + "/Root")) << other;
}

TEST_F(GamePanelsTest, ChannelDecidesTheShareForumMoreAndAgeButtons) {
    struct Case {
        EChannelType channel;
        bool share, forum, more, age;
    };
    // GooglePlay offers none of the four buttons, AppleStore only the "more" button, and the other
    // listed channels all of them.
    const Case cases[] = {{EChannelType::GooglePlay, false, false, false, false},
                          {EChannelType::AppleStore, false, false, true, false},
                          {EChannelType::HYKB, true, true, true, true},
                          {EChannelType::Game4399, true, true, true, true},
                          {EChannelType::TapTap, true, true, true, true},
                          {EChannelType::CoolApk, true, true, true, true}};
    for (const Case& c : cases) {
        Boot(c.channel);
        std::string bar = std::string(kStart) + "ButtonBar/";
        EXPECT_EQ(Clickable(bar + "ShareButton"), c.share) << int(c.channel);
        EXPECT_EQ(Clickable(bar + "FourmButton"), c.forum) << int(c.channel);
        EXPECT_EQ(Clickable(bar + "MoreButton"), c.more) << int(c.channel);
        EXPECT_EQ(Clickable(std::string(kStart) + "AgeButton"), c.age) << int(c.channel);
        // The button object is there on every channel, even where it cannot be clicked, so its
        // colour can be read in each case. Only AppleStore tints it, with the colour of the Hard
        // type.
        auto* img = W().FindByPath(bar + "MoreButton")->GetComponent<eng::Image>();
        if (c.channel == EChannelType::AppleStore) {
            EXPECT_EQ(img->color, gc->GetLevelTypeColor(LevelType::Hard));
        } else {
            EXPECT_EQ(img->color, eng::Color::White());
        }
        // Ends this run by hand so that the next Boot starts without a world and with the store
        // closed. The framework calls TearDown once more after the test, so it has to bear being
        // run twice in a row.
        TearDown();
    }
}

TEST_F(GamePanelsTest, ShareSendsTheChannelTextOrNothing) {
    Boot(EChannelType::CoolApk);
    std::string share = std::string(kStart) + "ButtonBar/ShareButton";
    // The click is heard although this channel opens no address. `urls` points at the opener owned
    // by the services, which Boot replaces on each run.
    EXPECT_EQ(ClickSounds(share), 1);
    EXPECT_TRUE(urls->opened.empty());
    // Rating opens this game's store page on every channel.
    Click(std::string(kStart) + "ButtonBar/RateUsButton");
    ASSERT_EQ(urls->opened.size(), 1u);
}

TEST_F(GamePanelsTest, LevelSelectOpensOnTheFurthestTypeAndShowsProgress) {
    struct Case {
        int easy, normal, hard, hell;
        LevelType first;
    };
    // The hardest type with stored progress wins, even when an easier one was skipped: 205 in Hard
    // is chosen although Normal holds 0. The first row stores an Easy id beyond that type's 26
    // levels and must still open on Easy.
    const Case cases[] = {{36, 0, 0, 0, LevelType::Easy},
                          {26, 0, 205, 0, LevelType::Hard},
                          {26, 101, 0, 0, LevelType::Normal},
                          {26, 136, 232, 301, LevelType::Hell}};
    for (const Case& c : cases) {
        // The lambda refers to the loop's `c`, which works because Boot calls it within the same
        // pass of the loop.
        before = [&] {
            SetMax(LevelType::Easy, c.easy);
            SetMax(LevelType::Normal, c.normal);
            SetMax(LevelType::Hard, c.hard);
            SetMax(LevelType::Hell, c.hell);
            eng::Prefs::SetInt("LEVEL_STAR_1", 1);
            eng::Prefs::SetInt("LEVEL_STAR_2", 1);
        };
        Boot();
        Click(std::string(kStart) + "LevelButton");
        StartPanel* sp = gc->startPanel.get();
        EXPECT_EQ(sp->curLevelType, c.first);
        EXPECT_TRUE(Active(std::string(kLevelRoot) + "Tabs/NormalButtonGrid"));
        EXPECT_FALSE(Active(std::string(kLevelRoot) + "Tabs/ExButtonGrid"));
        // Progress counts passed levels, not unlocked ones: two stars are stored, so Easy shows 2
        // even when its furthest id is 26 or 36, and Hell stays at 0 when 301 is unlocked.
        EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/EasyButton/Progress"), "(2/26)");
        EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/HellButton/Progress"), "(0/71)");
        EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/NormalButton/Name"), "Normal");
        TearDown();
    }
}

TEST_F(GamePanelsTest, TitleCarriesTheTypeColourAndName) {
    Boot(EChannelType::GooglePlay, eng::SystemLanguage::ChineseSimplified);
    // With no progress stored the select opens on Easy, so the first title to appear is the Easy
    // one.
    Click(std::string(kStart) + "LevelButton");
    EXPECT_EQ(TextAt("UIRootCanvas/StartPanel/Root/GameTitle"), "套路大冒险·<color=#4CAF50><size=50>简单</size></color>");
    // A type with nothing unlocked can still be picked, and the title takes its colour and name at
    // once.
    Click(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/HellButton");
    EXPECT_EQ(TextAt("UIRootCanvas/StartPanel/Root/GameTitle"), "套路大冒险·<color=#EB5757><size=50>地狱</size></color>");
    // Back returns to the start half with the plain title.
    Click(std::string(kLevelRoot) + "BackButton");
    EXPECT_TRUE(Active(std::string(kStart) + "LevelButton"));
    EXPECT_EQ(TextAt("UIRootCanvas/StartPanel/Root/GameTitle"), "套路大冒险");
}

TEST_F(GamePanelsTest, ScrollPositionFollowsTheFurthestUnlockedLevel) {
    // Normal ids start at 101, so 113 is the 13th level. Up to the 12th the grid stays at the top;
    // after that the values fit 180 units for each whole group of three beyond the third. For 117
    // that is 17 / 3 = 5 groups, two past the third, giving 360.
    const std::pair<int, float> cases[] = {{101, 0}, {112, 0}, {113, 180}, {114, 180}, {115, 360}, {117, 360}, {118, 540}};
    Boot();
    StartPanel* sp = gc->startPanel.get();
    Click(std::string(kStart) + "LevelButton");
    for (auto [maxId, y] : cases) {
        gc->SetMaxLevel(maxId, LevelType::Normal, true);
        // Pressing the tab that is already open lays the page out again, which is how the new
        // furthest level reaches the scroll position.
        Click(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/NormalButton");
        Frames(1);  // the scroll view clamps in its late hook
        EXPECT_FLOAT_EQ(sp->rectGridTsf->anchoredPosition().y, y) << maxId;
        EXPECT_FLOAT_EQ(sp->rectGridTsf->anchoredPosition().x, 0) << maxId;
    }
}

// The first opening in a session already scrolls to the furthest level: the grid's content has not
// been laid out before, and the scroll view must not clamp against its old size.
TEST_F(GamePanelsTest, TheFirstOpeningScrollsToTheFurthestUnlockedLevel) {
    const struct {
        LevelType type;
        int maxId;
        float y;
        // Each row of the grid holds three levels and is 180 high, so an offset of 900 hides five
        // rows and puts level 5 * 3 + 1 = 16 in the corner, while 180 hides one row and puts 4
        // there. Normal has 36 levels and room to scroll the full 900; Easy has 26 and stops short
        // of it.
        const char* topLeft;
    } cases[] = {{LevelType::Easy, 26, -1, "16"}, {LevelType::Normal, 126, 900, "16"}, {LevelType::Easy, 14, 180, "4"}};
    // Every case boots afresh, since only the first opening of a run meets a grid that has not
    // been laid out yet.
    for (auto& c : cases) {
        before = [&c] { SetMax(c.type, c.maxId); };
        Boot();
        StartPanel* sp = gc->startPanel.get();
        Click(std::string(kStart) + "LevelButton");
        Frames(2);
        // y -1: the formula runs past the content's end and the view stops at its bottom.
        auto* scroll = W().FindByPath(std::string(kLevelRoot) + "ScrollView")->GetComponent<eng::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        // A normalized position of 0 is the bottom of the content, so this checks the clamp
        // without knowing the content's height.
        if (c.y < 0) EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4) << c.maxId;
        else EXPECT_FLOAT_EQ(sp->rectGridTsf->anchoredPosition().y, c.y) << c.maxId;
        // The item drawn in the grid's top-left corner is the one the scroll position says.
        eng::GameObject* view = W().FindByPath(std::string(kLevelRoot) + "ScrollView");
        ASSERT_NE(view, nullptr);
        eng::Vec2 corners[4];
        view->GetComponent<eng::RectTransform>()->GetScreenCorners(corners);
        std::string first;
        // The items are walked in order, and the first one that does not begin before the view's
        // own corner on either axis is taken. One unit of slack absorbs rounding.
        for (auto& r : sp->levelItems) {
            LevelItem* item = r.get();
            // Buttons beyond the number of levels in the type are inactive and do not count.
            if (!item || !item->gameObject()->activeInHierarchy()) continue;
            eng::Vec2 ic[4];
            item->gameObject()->GetComponent<eng::RectTransform>()->GetScreenCorners(ic);
            if (ic[1].y >= corners[1].y - 1 && ic[1].x >= corners[1].x - 1) {
                first = item->levelText->text;
                break;
            }
        }
        // If no item qualified, `first` is still empty and the comparison fails.
        EXPECT_EQ(first, c.topLeft) << c.maxId;
        TearDown();
    }
}

TEST_F(GamePanelsTest, LevelButtonsShowLocksNumbersPassMarksAndTimes) {
    // Three states are stored: level 1 passed with a time, level 2 passed without one, and level 3
    // unlocked with a time but no pass.
    before = [] {
        SetMax(LevelType::Easy, 3);
        eng::Prefs::SetInt("LEVEL_STAR_1", 1);
        eng::Prefs::SetFloat("cleartime1", 12.5f);
        eng::Prefs::SetInt("LEVEL_STAR_2", 1);  // passed, no time stored
        eng::Prefs::SetFloat("cleartime3", 150);
    };
    Boot();
    Click(std::string(kStart) + "LevelButton");
    struct Row {
        int index;
        const char* number;
        bool lock, pass;
        const char* time;
    };
    // The time and the pass mark are independent: level 2 has the mark and shows a dash, level 3
    // shows 150s without the mark. Locked levels show neither number nor time, and 26 is the last
    // Easy level.
    const Row rows[] = {{1, "1", false, true, "12.5s"}, {2, "2", false, true, "-"}, {3, "3", false, false, "150s"},
                        {4, "", true, false, ""},       {26, "", true, false, ""}};
    for (const Row& r : rows) {
        std::string item = std::string(kGrid) + "Level" + std::to_string(r.index);
        EXPECT_EQ(TextAt(item + "/LevelText"), r.number) << item;
        EXPECT_EQ(Active(item + "/LockObj"), r.lock) << item;
        EXPECT_EQ(Active(item + "/PassMarkObj"), r.pass) << item;
        EXPECT_EQ(TextAt(item + "/ClearTimeText"), r.time) << item;
        EXPECT_FALSE(Active(item + "/LevelNameText")) << item;
    }
    EXPECT_FALSE(Active(std::string(kGrid) + "Level27"));  // no 27th Easy level
    // Neighbours alternate in brightness: even ids get the type colour plus 0.1.
    eng::Color green = gc->GetLevelTypeColor(LevelType::Easy);
    // The button is looked up again on each call, so the colour is the one it has at that moment.
    auto bg = [](int i) { return W().FindByPath(std::string(kGrid) + "Level" + std::to_string(i))->GetComponent<eng::Image>()->color; };
    EXPECT_EQ(bg(1), green);
    EXPECT_NEAR(bg(2).g, green.g + 0.1f, 1e-5);

    // Other pages reuse the buttons: numbers count within the type; a type with nothing unlocked is all locked.
    Click(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/NormalButton");
    EXPECT_EQ(TextAt(std::string(kGrid) + "Level2/LevelText"), "");
    EXPECT_TRUE(Active(std::string(kGrid) + "Level36/LockObj"));
    EXPECT_FALSE(Active(std::string(kGrid) + "Level37"));
    // Id 102 is the second Normal level, so button 2 gets its number and button 3 becomes the
    // first locked one. The page shows this only after its tab is pressed again.
    gc->SetMaxLevel(102, LevelType::Normal, true);
    Click(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/NormalButton");
    EXPECT_EQ(TextAt(std::string(kGrid) + "Level2/LevelText"), "2");
    EXPECT_TRUE(Active(std::string(kGrid) + "Level3/LockObj"));
}

TEST_F(GamePanelsTest, PressingALevelButtonClearsTheCheckpointAndLoadsOnlyOpenLevels) {
    before = [] { SetMax(LevelType::Easy, 2); };
    Boot();
    Click(std::string(kStart) + "LevelButton");
    // A checkpoint is planted by hand so that the press below has something to clear.
    gc->curLevelFlagIndex = 1;
    gc->curFlagTime = 9;
    // A locked button still sounds and still clears the checkpoint, back to index -1 and time 0;
    // it just loads nothing and leaves the game in the menu.
    EXPECT_EQ(ClickSounds(std::string(kGrid) + "Level3"), 1);  // locked
    EXPECT_EQ(gc->curLevelFlagIndex, -1);
    EXPECT_EQ(gc->curFlagTime, 0);
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->gameState, EGameState::Menu);

    // Level 2 is the furthest unlocked one, so the limit itself is playable. The press has to swap
    // the start panel for the play panel and label the level with its type and its number within
    // the type.
    Click(std::string(kGrid) + "Level2");
    ASSERT_NE(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->curLevelId, 2);
    EXPECT_EQ(gc->gameState, EGameState::Game);
    EXPECT_FALSE(gc->startPanel->IsShow());
    EXPECT_TRUE(gc->playPanel->IsShow());
    EXPECT_EQ(TextAt(std::string(kPlay) + "LevelLabel/LevelText"), "Easy2");
}

TEST_F(GamePanelsTest, ExtraLevelsGate) {
    struct Case {
        EChannelType channel;
        bool open;
        bool tip;
    };
    // While the extra levels are closed, GooglePlay explains how to open them and HYKB stays
    // silent. Once they are open the channel makes no difference and no tip appears.
    const Case cases[] = {{EChannelType::GooglePlay, false, true},
                          {EChannelType::HYKB, false, false},
                          {EChannelType::GooglePlay, true, false},
                          {EChannelType::HYKB, true, false}};
    for (const Case& c : cases) {
        before = [&] { eng::Prefs::SetInt("is_ex_open", c.open ? 1 : 0); };
        Boot(c.channel, eng::SystemLanguage::ChineseSimplified);
        EXPECT_EQ(ClickSounds(std::string(kStart) + "ExLevelButton"), 1);
        // An empty list is an expectation too: the comparison fails if a tip shows where none is
        // due.
        std::vector<std::string> expected;
        if (c.tip) expected.push_back("通过[一般36关]后开启");
        EXPECT_EQ(FlyTips(), expected) << int(c.channel) << c.open;
        // A refused press leaves the start half in place, so the level root is active only in the
        // open cases.
        EXPECT_EQ(Active(std::string(kLevelRoot)), c.open);
        if (c.open) {
            EXPECT_TRUE(Active(std::string(kLevelRoot) + "Tabs/ExButtonGrid"));
            EXPECT_FALSE(Active(std::string(kLevelRoot) + "Tabs/NormalButtonGrid"));
            EXPECT_EQ(gc->startPanel->curLevelType, LevelType::EX);
            EXPECT_EQ(TextAt(std::string(kGrid) + "Level1/LevelText"), "1");  // level 401 is open from the start
            // The total is asked from the controller, so the expectation follows the number of
            // levels of that type; nothing is passed yet, hence the 0.
            EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/ExButtonGrid/ExScaleButton/Progress"), "(0/" +
                          std::to_string(gc->GetLevelTypeCount(LevelType::EX_SCALE)) + ")");
        }
        TearDown();
    }
}

// These helpers need no scene, so the test runs without the fixture.
TEST(GamePanelUtil, TimesAndColours) {
    // Seconds are rounded to two decimals and lose trailing zeros, along with the point when
    // nothing follows it: 3.456 gives 3.46 and 7.0 gives 7.
    const std::pair<float, const char*> times[] = {{12.5f, "12.5"}, {150, "150"}, {3.456f, "3.46"}, {0.1f, "0.1"}, {7.0f, "7"}};
    for (auto [t, s] : times) EXPECT_EQ(gamepanels::SecondsText(t), s) << t;
    // Half intensity is 0.5 * 255 = 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(gamepanels::ColorHex(1, 0.5f, 0), "#FF8000");
    // The argument is the number within the type, not the level id. For 21 there are seven groups
    // of three, four past the third, so 4 * 180 = 720.
    EXPECT_EQ(StartPanel::ScrollYFor(12), 0);
    EXPECT_EQ(StartPanel::ScrollYFor(21), 720);
}

TEST_F(GamePanelsTest, StandAloneLevelPanelShowsOneTypeAndReturnsToTheStart) {
    before = [] { SetMax(LevelType::Normal, 103); };
    Boot();
    LevelPanel* lp = gc->levelPanel.get();
    ASSERT_NE(lp, nullptr);
    EXPECT_FALSE(lp->IsShow());
    gc->ShowLevelPanel();
    // The controller first swaps the panels, then the panel is told which type to list.
    lp->Show(LevelType::Normal);
    Frames(1);
    EXPECT_FALSE(gc->startPanel->IsShow());
    EXPECT_TRUE(lp->IsShow());
    const std::string grid = "UIRootCanvas/LevelPanel/Root/ScrollView/Grid/";
    EXPECT_EQ(TextAt("UIRootCanvas/LevelPanel/Root/LevelTypeText"), "Normal");
    // Id 103 is the third Normal level, so button 3 is the last open one and button 4 is locked.
    EXPECT_EQ(TextAt(grid + "Level3/LevelText"), "3");
    EXPECT_TRUE(Active(grid + "Level4/LockObj"));
    EXPECT_TRUE(Active(grid + "Level36"));
    // Level 1 of the page must become id 101, the first Normal level, and not id 1. Loading it
    // also closes this panel.
    Click(grid + "Level1");
    EXPECT_EQ(gc->curLevelId, 101);
    EXPECT_TRUE(gc->playPanel->IsShow());
    EXPECT_FALSE(lp->IsShow());

    gc->ShowLevelPanel();
    Frames(1);
    EXPECT_EQ(ClickSounds("UIRootCanvas/LevelPanel/Root/ButtonMain"), 1);
    EXPECT_FALSE(lp->IsShow());
    // The buttons must disappear together with the panel, because Active looks at the whole chain
    // of parents.
    EXPECT_FALSE(Active(grid + "Level1"));
    EXPECT_TRUE(gc->startPanel->IsShow());
}

TEST_F(GamePanelsTest, ShowingTheStartPanelAgainReturnsToTheStartHalfWithAFreshMarker) {
    Boot();
    std::string marker = std::string(kStart) + "ButtonBar/AchievementButton/RedPoint";
    Click(std::string(kStart) + "LevelButton");
    // The flag is raised while the start half is hidden, so the marker can only be right if
    // showing the panel reads it anew.
    AchievementCtrl::Instance()->SetHaveNew(true);
    gc->ShowStartPanel();
    Frames(1);
    EXPECT_TRUE(Active(std::string(kStart) + "LevelButton"));
    EXPECT_FALSE(Active(kLevelRoot));
    EXPECT_TRUE(Active(marker));
    // Buttons whose panels are not in the scene yet only click.
    size_t logged = logs.size();
    for (const char* b : {"SettingButton", "InfoButton", "ButtonBar/AnalysisButton"}) {
        EXPECT_EQ(ClickSounds(std::string(kStart) + b), 1) << b;
        EXPECT_TRUE(Active(std::string(kStart) + "LevelButton")) << b;
    }
    EXPECT_EQ(logs.size(), logged);
}

TEST_F(GamePanelsTest, APlaceholderTileShowsComingSoonAndKeepsTheGrid) {
    // Ids of Hell start at 301, so 371 is its 71st and last tile. It is unlocked here so that the
    // press gets past the lock and reaches the placeholder's own answer.
    before = [] { SetMax(LevelType::Hell, 371); };
    Boot();
    Click(std::string(kStart) + "LevelButton");
    ASSERT_EQ(gc->startPanel->curLevelType, LevelType::Hell);
    Click(std::string(kGrid) + "Level71");
    EXPECT_EQ(FlyTips(), std::vector<std::string>{"Coming soon!"});
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    // The grid must stay usable: the tile is still shown, no level is loaded and the play panel
    // stays closed.
    EXPECT_TRUE(Active(std::string(kGrid) + "Level71"));
    EXPECT_FALSE(gc->playPanel->IsShow());
}

TEST_F(GamePanelsTest, ALanguageChangeRelabelsTheStartScreen) {
    Boot();
    // The game booted in English, so every label below has to be rewritten while the scene runs.
    // TextAt reads hidden objects as well, which lets the level select be checked without opening
    // it.
    Localization::Instance()->ChangeLanguage(eng::SystemLanguage::Chinese);
    Frames(1);
    EXPECT_EQ(TextAt(std::string(kStart) + "LevelButton/Label"), "开始游戏");
    EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/NormalButtonGrid/EasyButton/Name"), "简单");
    EXPECT_EQ(TextAt(std::string(kLevelRoot) + "Tabs/ExButtonGrid/ExScaleButton/Name"), "缩放关");
}

// The wheel scrolls the level grid a row a notch under the mouse, and a bar beside the grid shows that
// more levels lie below.
TEST_F(GamePanelsTest, TheWheelScrollsTheLevelGridAndItsBarShowsWhatIsBelow) {
    Boot();
    Click(std::string(kStart) + "LevelButton");
    Frames(1);
    StartPanel* sp = gc->startPanel.get();
    const std::string bar = std::string(kLevelRoot) + "ScrollView/ScrollBar";
    EXPECT_TRUE(Active(bar)) << "26 levels do not fit: the bar shows";
    auto* handle = W().FindByPath(bar + "/Handle")->GetComponent<eng::RectTransform>();
    // The handle's vertical anchors show the visible part of the content: a top anchor of 1 means
    // the grid is at its start, and a bottom anchor above 0 means the handle does not fill the
    // bar.
    EXPECT_FLOAT_EQ(handle->anchorMax.y, 1);
    EXPECT_GT(handle->anchorMin.y, 0.0f) << "only part of the grid is in view";
    eng::Vec2 corners[4];
    W().FindByPath(std::string(kLevelRoot) + "ScrollView")->GetComponent<eng::RectTransform>()->GetScreenCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre of the view.
    eng::Vec2 overGrid = (corners[0] + corners[2]) * 0.5f;
    // The turns add up, 180 units a notch, with negative notches going down: 0 to 180, then two
    // more rows to 540, no change while the pointer is over the tabs, then one row back to 360.
    const struct {
        eng::Vec2 at;
        float notches, y;
    } turns[] = {{overGrid, -1, 180}, {overGrid, -2, 540}, {{100, 540}, -1, 540} /* over the tabs */, {overGrid, 1, 360}};
    for (auto& t : turns) {
        // The pointer is moved before the wheel turns, because its place decides whether the grid
        // takes the notch.
        eng::Input::Pointer({eng::Input::kMouse, eng::PointerPhase::Move, t.at, 0});
        eng::Input::Wheel(t.notches);
        Frames(1);
        EXPECT_FLOAT_EQ(sp->rectGridTsf->anchoredPosition().y, t.y) << t.notches;
    }
    EXPECT_LT(handle->anchorMax.y, 1) << "the handle has moved down with the grid";
}

// The type's name in the title is drawn in the type's colour on the sky; an outline keeps every type's
// name readable: at least 3:1 between the letters and their outline.
TEST_F(GamePanelsTest, TheTypeNameInTheTitleStandsOutFromItsOutline) {
    // Relative luminance: each channel is first made linear, then weighted by how bright it looks,
    // with green counting most.
    auto luminance = [](eng::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    // The lighter colour always goes on top, so the order of the arguments does not matter. The
    // result runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    auto contrast = [&](eng::Color a, eng::Color b) {
        float la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    Boot();
    auto* title = W().FindByPath("UIRootCanvas/StartPanel/Root/GameTitle")->GetComponent<eng::Text>();
    // Without a visible outline the ratios below would say nothing about how readable the name is.
    ASSERT_GT(title->outlineWidth, 0);
    for (LevelType t : {LevelType::Easy, LevelType::Normal, LevelType::Hard, LevelType::Hell, LevelType::EX, LevelType::EX_SCALE})
        EXPECT_GE(contrast(gc->GetLevelTypeColor(t), title->outlineColor), 3.0f) << LevelTypeName(t);
    EXPECT_GE(contrast(title->color, eng::Color{0x8F / 255.0f, 0xD3 / 255.0f, 0xF0 / 255.0f, 1}), 3.0f) << "the title's own letters on the sky";
}

// The start screen lives, modestly: the clouds drift, the unit breathes and the arrow over the door
// bobs; each stays near its place, and none of them moves while the level select is open.
TEST_F(GamePanelsTest, TheStartScreenLivesModestly) {
    // A limit of 0 means that the object must not change in that way: the clouds and the arrow
    // only move, the unit only changes scale. The arrow has to stay last, because the end of the
    // test reads it through seen.back().
    const struct {
        const char* name;
        float maxMove;   // canvas units from where it started
        float maxScale;  // change of scale
    } lives[] = {{"Cloud0", 130, 0}, {"Cloud1", 110, 0}, {"Cloud3", 110, 0}, {"Unit", 0, 0.06f}, {"Arrow", 35, 0}};
    Boot();
    struct Seen {
        eng::Transform* t;
        eng::Vec3 pos0, scale0;
        float moved = 0, scaled = 0;
    };
    std::vector<Seen> seen;
    for (auto& l : lives) {
        eng::GameObject* go = W().FindByPath(std::string(kStart) + l.name);
        ASSERT_NE(go, nullptr) << l.name;
        // The reference values are taken after the two frames that Boot runs, and all movement is
        // measured from there.
        seen.push_back({go->transform(), go->transform()->localPosition(), go->transform()->localScale()});
    }
    // The largest distance over 360 frames is kept, since something that swings may be back at its
    // starting place in the last one.
    for (int f = 0; f < 30 * 12; ++f) {
        Frames(1);
        for (auto& s : seen) {
            s.moved = std::max(s.moved, (s.t->localPosition() - s.pos0).Magnitude());
            s.scaled = std::max(s.scaled, std::max(std::abs(s.t->localScale().x - s.scale0.x), std::abs(s.t->localScale().y - s.scale0.y)));
        }
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& l = lives[i];
        const auto& s = seen[i];
        // Lower bounds apply only where movement is expected; the upper bounds below hold for
        // every object, with a little slack for rounding.
        if (l.maxMove > 0) EXPECT_GT(s.moved, 10) << l.name << " moves";
        if (l.maxScale > 0) EXPECT_GT(s.scaled, 0.01f) << l.name << " breathes";
        EXPECT_LE(s.moved, l.maxMove + 0.01f) << l.name;
        EXPECT_LE(s.scaled, l.maxScale + 1e-4f) << l.name;
    }
    // In the level select the start half is hidden and still.
    Click(std::string(kStart) + "LevelButton");
    // Read after the click's own frame, when the start half is already hidden, so ten more frames
    // must leave the arrow exactly where it is.
    eng::Vec3 arrow = seen.back().t->localPosition();
    Frames(10);
    EXPECT_EQ(seen.back().t->localPosition().y, arrow.y);
}

// ---------------------------------------------------------------- screen changes

namespace {
struct ScreenRect {
    float x0, y0, x1, y1;
    // Rectangles that touch, or share no more than half a pixel, do not count as overlapping. With
    // x1 at 100, a neighbour starting at 99.6 passes and one starting at 99.4 is an overlap.
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};
// Lets the failure messages print the rectangles with their coordinates.
std::ostream& operator<<(std::ostream& os, const ScreenRect& r) {
    return os << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
}
ScreenRect RectOf(const std::string& path) {
    eng::GameObject* go = W().FindByPath(path);
    auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) {
        // A missing object is reported as a failure and gives an empty rectangle, so the remaining
        // pairs are still examined.
        ADD_FAILURE() << "no rect at " << path;
        return {};
    }
    eng::Vec2 c[4];
    rt->GetScreenCorners(c);
    ScreenRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    // Taking the smallest and largest values makes the result independent of the order of the
    // corners.
    for (auto& p : c) r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return r;
}
}  // namespace

class ScreenChangeTest : public GamePanelsTest {
protected:
    // The rectangles that must not overlap on the start half and on the level select, in pairs, and
    // every one of them must lie on the screen.
    static inline const std::vector<std::pair<std::string, std::string>> kStartPairs = {
        {"LevelButton", "ExLevelButton"}, {"ExLevelButton", "ButtonBar/AchievementButton"},
        {"ExLevelButton", "ButtonBar/RateUsButton"}, {"ButtonBar/RateUsButton", "Goal"}, {"LevelButton", "SettingButton"}};
    static inline const std::vector<std::pair<std::string, std::string>> kLevelPairs = {
        {"ScrollView", "../GameTitle"}, {"ScrollView", "BackButton"}, {"ScrollView", "../Decor/Ground"},
        {"Tabs/NormalButtonGrid/HellButton", "../Decor/Ground"}, {"Tabs", "ScrollView"}, {"Tabs", "BackButton"}};

    // Names are relative to the given half, and one leading "../" steps up to the panel's root:
    // "../GameTitle" becomes "UIRootCanvas/StartPanel/Root/GameTitle".
    static std::string Resolve(const char* root, const std::string& rel) {
        if (rel.rfind("../", 0) == 0) return "UIRootCanvas/StartPanel/Root/" + rel.substr(3);
        return root + rel;
    }
    // Only the reported size changes here; the panels follow when the next frame runs.
    void SetScreen(int w, int h) {
        eng::Services::Get().screenWidth = w;
        eng::Services::Get().screenHeight = h;
    }
    // Rectangles of both halves' objects, the level select opened from the start half.
    std::vector<ScreenRect> Layout(int w, int h, bool check) {
        std::vector<ScreenRect> out;
        auto pairs = [&](const char* root, const std::vector<std::pair<std::string, std::string>>& list) {
            for (auto& [a, b] : list) {
                ScreenRect ra = RectOf(Resolve(root, a)), rb = RectOf(Resolve(root, b));
                out.push_back(ra);
                out.push_back(rb);
                // Without `check` the rectangles are only collected, for comparison with an
                // earlier run.
                if (!check) continue;
                EXPECT_FALSE(ra.Overlaps(rb)) << w << "x" << h << ": " << a << " " << ra << " overlaps " << b << " " << rb;
                for (auto* r : {&ra, &rb})
                    EXPECT_TRUE(r->x0 >= -0.5f && r->y0 >= -0.5f && r->x1 <= w + 0.5f && r->y1 <= h + 0.5f)
                        << w << "x" << h << ": " << *r << " is off the screen";
            }
        };
        pairs(kStart, kStartPairs);
        // The level select can be measured only after it has been opened and laid out, hence the
        // click and one more frame.
        Click(std::string(kStart) + "LevelButton");
        Frames(1);
        pairs(kLevelRoot, kLevelPairs);
        Click(std::string(kLevelRoot) + "BackButton");
        Frames(1);
        return out;
    }
};

// A screen that changes size mid-run (a window resized or made full screen, a phone turned) lays the
// panels out as a run started at that size does, and at every shape nothing overlaps.
TEST_F(ScreenChangeTest, PanelsFollowTheScreenAsAFreshStartWould) {
    const std::pair<int, int> sizes[] = {{2520, 1080}, {1280, 548}, {1440, 1080}, {1024, 768}, {1920, 1080}, {2400, 1080}};
    std::vector<std::vector<ScreenRect>> fresh;
    std::vector<float> freshCamera;
    for (auto [w, h] : sizes) {
        // The size is set inside `before` because Boot resets the services first, and the scene
        // must already load at this size. The bindings are copied into named captures for the
        // lambda.
        before = [this, w = w, h = h] { SetScreen(w, h); };
        Boot();
        fresh.push_back(Layout(w, h, true));
        freshCamera.push_back(eng::Camera::main()->orthographicSize);
        // Ending the run here makes each size a true fresh start, with nothing carried over from
        // the one before.
        TearDown();
    }
    // The second part is a single run that begins at 1920x1080 and passes through all the sizes,
    // so leftovers from one shape would show up in the next.
    before = [this] { SetScreen(1920, 1080); };
    Boot();
    for (size_t i = 0; i < std::size(sizes); ++i) {
        auto [w, h] = sizes[i];
        SetScreen(w, h);
        Frames(1);
        // Overlaps were already checked in the fresh runs, so matching those rectangles is enough
        // here.
        std::vector<ScreenRect> now = Layout(w, h, false);
        // Stops the test before the loop could read past the end of the shorter list.
        ASSERT_EQ(now.size(), fresh[i].size());
        for (size_t k = 0; k < now.size(); ++k) {
            EXPECT_NEAR(now[k].x0, fresh[i][k].x0, 0.5f) << w << "x" << h << " #" << k;
            EXPECT_NEAR(now[k].y0, fresh[i][k].y0, 0.5f) << w << "x" << h << " #" << k;
            EXPECT_NEAR(now[k].x1, fresh[i][k].x1, 0.5f) << w << "x" << h << " #" << k;
            EXPECT_NEAR(now[k].y1, fresh[i][k].y1, 0.5f) << w << "x" << h << " #" << k;
        }
        // The world camera has to follow the screen as well, not just the panels.
        EXPECT_FLOAT_EQ(eng::Camera::main()->orthographicSize, freshCamera[i]) << w << "x" << h;
    }
}
