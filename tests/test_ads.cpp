// Ads on the main scene: rewarded videos granted once, the thank-you cycle, the network switches, the
// not-ready tip, interstitial pacing from a real start, the house ad card, analytics lines, the settings
// record, the scripted network's script and the older manager's queues.
#include "test_gamepanels_fixture.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/OtherAdSDKs.h"
#include "ads/SDKManager.h"
#include "ads/SDKManagerV2.h"
#include "ads/ScriptedAdNetwork.h"
#include "ads/UmengSDK.h"
#include "engine/ui/Image.h"
#include "ui/HouseAdPanel.h"
#include "ui/ResultPanel.h"
#include "ui/TwoBtnPanel.h"
#include "ui/UIManager.h"
#include "ui/PrivacyUI.h"
#include "ui/ThanksUI.h"

namespace {
constexpr const char* kCard = "UIRootCanvas/HouseAdPanel/Root/Card/";
constexpr const char* kThanksBtn = "UIRootCanvas/ThanksUI/Root/Window/Buttons/GetRewardBtn";

// A scripted network whose events a test can also send by hand.
class HandNetwork : public ScriptedAdNetwork {
public:
    using AdNetwork::Emit;
    // Fills in just the format and the placement, the two values a test needs to aim an event at
    // one ad slot; the other fields keep their defaults.
    void Send(AdEvent e, AdFormat f, const std::string& placement) {
        AdEventInfo info;
        info.format = f;
        info.placement = placement;
        Emit(e, info);
    }
};

// Counts the recorded calls that begin with the prefix. The prefix sets how wide the count is:
// "show" takes in videos and interstitials, "show video" videos alone.
int Calls(const ScriptedAdNetwork& n, const std::string& prefix) {
    int c = 0;
    for (auto& s : n.calls) c += s.rfind(prefix, 0) == 0;
    return c;
}
}  // namespace

class AdsTest : public GamePanelsTest {
protected:
    // Tests that loop over a table call this after each row, and gtest calls it once more at the
    // end, so it has to bear being run twice in a row. The network is replaced after the fixture's
    // own teardown, so it is still there while that runs. The cleared log keeps one row's lines
    // out of the next row's counts.
    void TearDown() override {
        GamePanelsTest::TearDown();
        AdNetwork::Use(nullptr);
        logs.clear();
    }
    // The scripted network plays `script` from the next boot on.
    HandNetwork& Script(const std::string& script) {
        auto n = std::make_unique<HandNetwork>();
        std::string error;
        EXPECT_TRUE(n->Parse(script, error)) << error;
        // Taken before the move, because n is empty afterwards. The network now belongs to
        // AdNetwork, so the returned reference is good until another one is put in its place, as
        // TearDown does.
        HandNetwork& ref = *n;
        AdNetwork::Use(std::move(n));
        return ref;
    }
    SDKManagerV2* Sdk() { return SDKManagerV2::Instance(); }
    // Reads the level list of the running game, so Boot has to come first. An unknown name fails
    // the test and yields 0 instead of stopping it.
    int IdOf(const std::string& asset) {
        for (const LevelData& d : gc->LevelDatas())
            if (d.assetName == asset) return d.id;
        ADD_FAILURE() << asset;
        return 0;
    }
    // Asks for a rewarded video; the returned counter is how many times the reward ran.
    std::shared_ptr<int> Ask(bool notUseThanks = false) {
        // The reward may run many frames after this function has returned, so the counter is
        // shared between the callback and the caller rather than being a local variable.
        auto n = std::make_shared<int>(0);
        Sdk()->ShowRewardVideo([n] { ++*n; }, notUseThanks);
        return n;
    }
    bool ThanksShown() {
        // The cast gives null when there is no such panel or it is of another type, and the letter
        // then counts as not shown.
        auto* t = dynamic_cast<ThanksUI*>(UIManager::Instance()->thanksUI.get());
        return t && t->IsShow();
    }
};

// ---------------------------------------------------------------- a reward once and only once

TEST_F(AdsTest, AVideoPaysOutOnceAndOnlyWhenRewardedBeforeItCloses) {
    struct Case {
        const char* outcome;
        int rewards;
    };
    // The order of events decides: a reward before the close pays, a reward after it does not, and
    // a repeated reward pays once.
    const Case cases[] = {{"reward", 1}, {"reward-twice", 1}, {"close", 0}, {"close-reward", 0}, {"show-failed", 0}};
    for (const Case& c : cases) {
        // Must come before Boot, since the network is picked up when the game starts.
        HandNetwork& net = Script(std::string("video:") + c.outcome);
        Boot();
        Play(IdOf("Level_Easy3Wall"));
        // These frames let the video requested at the start finish loading before one is asked
        // for.
        Frames(3);
        auto first = Ask();
        Frames(8);
        EXPECT_EQ(*first, c.rewards) << c.outcome;
        // The cycle counter and the list of grants move together with the payout, so a video
        // closed early leaves both at zero.
        EXPECT_EQ(Sdk()->curShowAdCount, c.rewards) << c.outcome;
        EXPECT_EQ(int(Sdk()->grantedRewards.size()), c.rewards) << c.outcome;
        // A stray second close of the same showing grants nothing more.
        net.Send(AdEvent::Closed, AdFormat::RewardedVideo, Sdk()->topOnSDK->rewardVideo->placement());
        EXPECT_EQ(*first, c.rewards) << c.outcome;
        // The flag has to be down once the showing is over; left up, it would let the close of the
        // next video pay without a reward.
        EXPECT_FALSE(Sdk()->topOnSDK->rewardVideo->isGetReward) << c.outcome;
        TearDown();
    }
}

TEST_F(AdsTest, ARewardClosedAfterTheLevelWasReleasedStillPaysOnce) {
    HandNetwork& net = Script("video:loaded");
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    auto n = Ask();
    // The level goes away between the request and the reward. The payout must not depend on it,
    // because the player has still watched the video.
    gc->ReleaseCurLevel();
    Frames(8);
    EXPECT_EQ(*n, 1);
    const std::string placement = Sdk()->topOnSDK->rewardVideo->placement();
    // Late events of that showing, in any order, change nothing.
    for (AdEvent e : {AdEvent::Rewarded, AdEvent::Closed, AdEvent::Closed})
        net.Send(e, AdFormat::RewardedVideo, placement);
    EXPECT_EQ(*n, 1);
    EXPECT_EQ(Sdk()->curShowAdCount, 1);
}

TEST_F(AdsTest, ARewardWithoutAVideoUpIsIgnored) {
    HandNetwork& net = Script("");
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    const std::string placement = Sdk()->topOnSDK->rewardVideo->placement();
    // If this early reward were remembered, the close sent by hand below would pay for a video
    // that gave none. The network's own reward then arrives when no video is up and is dropped as
    // well.
    net.Send(AdEvent::Rewarded, AdFormat::RewardedVideo, placement);  // before any show
    auto n = Ask();
    net.Send(AdEvent::Closed, AdFormat::RewardedVideo, placement);  // closed before the queued reward
    Frames(8);
    EXPECT_EQ(*n, 0);
}

// ---------------------------------------------------------------- the thank-you cycle

TEST_F(AdsTest, EveryThirdPaidRequestIsAnsweredByTheThankYouLetter) {
    // Per request: the video's outcome ("" for none expected), whether the letter shows, the rewards so far.
    struct Step {
        bool notUseThanks;
        bool letter;
        // Both totals run over the whole case. A request answered by the letter raises the rewards
        // but not the videos, which is why the third step of the first case has three rewards and
        // two videos.
        int rewards;
        int videos;  // videos asked of the network so far
    };
    // Two paid videos make the next request eligible for the letter. In the last case the third
    // request refuses the letter and plays a video, and the fourth still gets it: the count of
    // three is past the threshold, not equal to it. In the second case the script has two items,
    // and videos after those pay as usual.
    struct Case {
        const char* script;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"", {{false, false, 1, 1}, {false, false, 2, 2}, {false, true, 3, 2}, {false, false, 4, 3}, {false, false, 5, 4},
              {false, true, 6, 4}}},
        // The second video closes early: it does not count, so the third request plays a video.
        {"video:reward,video:close", {{false, false, 1, 1}, {false, false, 1, 2}, {false, false, 2, 3}, {false, true, 3, 3}}},
        // A request that may not use the letter never shows it.
        {"", {{false, false, 1, 1}, {false, false, 2, 2}, {true, false, 3, 3}, {false, true, 4, 3}}},
    };
    for (const Case& c : cases) {
        HandNetwork& net = Script(c.script);
        Boot();
        ASSERT_TRUE(Sdk()->useThanks);
        Play(IdOf("Level_Easy3Wall"));
        int total = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // Each showing uses up the loaded video, so another is requested and given two frames
            // to arrive before the next request.
            Sdk()->LoadRewardVideo();
            Frames(2);
            auto n = Ask(s.notUseThanks);
            Frames(8);
            EXPECT_EQ(ThanksShown(), s.letter) << c.script << " request " << i + 1;
            if (s.letter) {
                EXPECT_EQ(*n, 0) << "the letter grants on its button only";
                Click(kThanksBtn);
                EXPECT_FALSE(ThanksShown());
            }
            // Read after the click, so that a reward granted by the letter's button is part of the
            // total.
            total += *n;
            EXPECT_EQ(total, s.rewards) << c.script << " request " << i + 1;
            EXPECT_EQ(Calls(net, "show video"), s.videos) << c.script << " request " << i + 1;
        }
        TearDown();
    }
}

TEST_F(AdsTest, TheLetterSpeaksThePlayersLanguage) {
    const std::pair<eng::SystemLanguage, std::string> cases[] = {{eng::SystemLanguage::ChineseSimplified, "获得奖励"},
                                                                 {eng::SystemLanguage::ChineseTraditional, "获得奖励"},
                                                                 {eng::SystemLanguage::Spanish, "Recoger"},
                                                                 {eng::SystemLanguage::English, "Get Reward"}};
    for (auto& [lang, label] : cases) {
        Boot(EChannelType::GooglePlay, lang);
        // Puts the cycle straight at its threshold, so the first request is answered by the letter
        // and no videos have to be played first. The letter is up as soon as the request returns;
        // no frame is run.
        Sdk()->curShowAdCount = Sdk()->thankShowAdCount;
        auto n = Ask();
        EXPECT_TRUE(ThanksShown());
        // Both Chinese settings share one label.
        EXPECT_EQ(TextAt(std::string(kThanksBtn) + "/Label"), label);
        // The letter also has these two buttons, which stay hidden on this channel in each of the
        // four languages.
        EXPECT_FALSE(Active("UIRootCanvas/ThanksUI/Root/Window/Buttons/QQBtn"));
        EXPECT_FALSE(Active("UIRootCanvas/ThanksUI/Root/Window/Buttons/GameInfoBtn"));
        Click(kThanksBtn);
        EXPECT_EQ(*n, 1);
        EXPECT_EQ(Sdk()->curShowAdCount, 0) << "a reward through the letter does not count";
        TearDown();
    }
}

// ---------------------------------------------------------------- switches and readiness

TEST_F(AdsTest, OnlyTheTopOnSwitchBringsAVideo) {
    struct Case {
        bool admob, topOn, tapAdn;
        int shows;
        int rewards;
    };
    // In this table a video comes just for the row with TopOn on and Admob off. TopOn together
    // with Admob brings none, and neither does tapAdn by itself.
    const Case cases[] = {{false, false, false, 0, 0}, {true, true, false, 0, 0}, {false, false, true, 0, 0},
                          {false, true, true, 1, 1}};
    for (const Case& c : cases) {
        HandNetwork& net = Script("");
        Boot();
        Play(IdOf("Level_Easy3Wall"));
        Frames(3);
        SDKManagerV2* s = Sdk();
        // The switches are changed after the start, so the rows test what a request does with them
        // and not which services were started.
        s->Admob = c.admob;
        s->TopOn = c.topOn;
        s->tapAdn = c.tapAdn;
        // Keeps the letter out of the way, so that a reward can come from a video alone.
        s->useThanks = false;
        auto n = Ask();
        Frames(8);
        // The short prefix counts interstitials too: a request with its switches off must not fall
        // back to another kind of ad.
        EXPECT_EQ(Calls(net, "show"), c.shows) << c.admob << c.topOn << c.tapAdn;
        EXPECT_EQ(*n, c.rewards) << c.admob << c.topOn << c.tapAdn;
        // A request turned down by the switches is silent; the tip belongs to a video that is
        // wanted but not loaded.
        EXPECT_TRUE(FlyTips().empty());
        EXPECT_EQ(s->RewardVideoIsReady(), false);
        TearDown();
    }
}

TEST_F(AdsTest, OfflineTheServicesNeverStartAndNothingShows) {
    HandNetwork& net = Script("");
    // Set before Boot so that the game already finds itself offline when it decides whether to
    // start its services.
    before = [] { eng::Services::Get().network = eng::NetworkReachability::NotReachable; };
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    auto n = Ask();
    Sdk()->ShowInterAd();
    Frames(8);
    // An empty list means that the network was not even initialised or asked to load, not merely
    // that no ad was shown.
    EXPECT_TRUE(net.calls.empty());
    EXPECT_EQ(*n, 0);
    EXPECT_EQ(SDKManagerV2::Analytics(), nullptr);
    EXPECT_EQ(Count("初始化 sdk manager v2"), 0);
}

TEST_F(AdsTest, ANotReadyVideoShowsTheTipInThePlayersLanguageAndLoadsOnce) {
    const std::pair<eng::SystemLanguage, std::string> cases[] = {{eng::SystemLanguage::English, "Ad is not ready"},
                                                                 {eng::SystemLanguage::Spanish, "Ad is not ready"},
                                                                 {eng::SystemLanguage::ChineseSimplified, "广告加载中......"}};
    for (auto& [lang, tip] : cases) {
        HandNetwork& net = Script("video:not-ready");
        Boot(EChannelType::GooglePlay, lang);
        Play(IdOf("Level_Easy3Wall"));
        Frames(3);
        // The one load made by the start itself. The two requests below add one each, which gives
        // the three counted at the end.
        EXPECT_EQ(Calls(net, "load video"), 1);
        auto n = Ask();
        Frames(1);
        // The whole list is compared, so one request must give exactly one tip. Spanish gets the
        // English text.
        EXPECT_EQ(FlyTips(), std::vector<std::string>{tip});
        auto m = Ask();
        Frames(70);
        // Neither reward is paid later on: a request made while the video is not ready is dropped,
        // not held back until one arrives.
        EXPECT_EQ(*n + *m, 0);
        EXPECT_EQ(Calls(net, "show video"), 0);
        // Each request asked again; the network still had the first load under way.
        EXPECT_EQ(Calls(net, "load video"), 3);
        EXPECT_FALSE(Sdk()->RewardVideoIsReady());
        TearDown();
    }
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdsTest, InterstitialsComeAfterTheFourthResultAndTheSeventhOnHYKB) {
    struct Case {
        EChannelType channel;
        const char* asset;
        std::vector<int> shownAfter;  // result screens after which an interstitial was asked for
    };
    // The countdown starts at 3 and falls by one with each result. Results 1 to 3 bring it to 0,
    // the fourth asks for an ad and starts it again, so the next comes at the eighth. From 6 the
    // first comes at the seventh, and a second would be due at the fourteenth, beyond the nine
    // runs. The guide level asks for none.
    const Case cases[] = {{EChannelType::GooglePlay, "Level_Easy3Wall", {4, 8}},
                          {EChannelType::HYKB, "Level_Easy3Wall", {7}},
                          {EChannelType::GooglePlay, "Level_EasyGuide2", {}}};
    for (const Case& c : cases) {
        HandNetwork& net = Script("");
        Boot(c.channel);
        EXPECT_EQ(gc->adShowCountDown, c.channel == EChannelType::HYKB ? 6 : 3);
        int id = IdOf(c.asset);
        std::vector<int> shown;
        for (int run = 1; run <= 9; ++run) {
            Play(id);
            // Counted anew in each run, so that an ad is credited to the result screen that asked
            // for it.
            int before = Calls(net, "show interstitial");
            End(false);
            Frames(4);
            if (Calls(net, "show interstitial") > before) shown.push_back(run);
        }
        EXPECT_EQ(shown, c.shownAfter) << EChannelTypeName(c.channel) << " " << c.asset;
        TearDown();
    }
}

TEST_F(AdsTest, AnInterstitialWithNothingLoadedOnlyLogsTheFailure) {
    HandNetwork& net = Script("inter:load-failed");
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    // Drops the lines written during the start, so that the failure counted below can come just
    // from the call that follows.
    logs.clear();
    Sdk()->ShowInterAd();
    Frames(3);
    // The network is asked to show although its load has failed. The failure comes back as an
    // event, which is logged once and leaves the list of shown ads empty.
    EXPECT_EQ(Calls(net, "show interstitial"), 1);
    EXPECT_TRUE(Sdk()->shownAds.empty());
    int failures = 0;
    for (auto& l : logs) failures += l.rfind("Developer callback show fail :", 0) == 0;
    EXPECT_EQ(failures, 1);
}

// ---------------------------------------------------------------- the house ad card

TEST_F(AdsTest, TheHouseCardCountsDownThenRewardsOnClose) {
    // No scripted network is installed here, so the request is answered by the game's own card.
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    auto n = Ask();
    Frames(1);
    auto* card = eng::W().FindObjectOfType<HouseAdPanel>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsShow());
    const VeskGameData* game = nullptr;
    // Which game the card advertises is not fixed, so it is found again through its icon, and the
    // texts are then compared with that entry of the catalogue.
    for (auto& d : eng::W().FindObjectOfType<Main>()->veskGameDataList)
        if ("UI/Art/ICON/" + d.iconName == card->icon->sprite) game = &d;
    ASSERT_NE(game, nullptr) << "the card shows the icon of a game of the catalogue";
    // Title17 is the title named in the game's own settings record, so the card must not advertise
    // the game that is being played.
    EXPECT_NE(game->gameType, EGameType::Title17);
    EXPECT_EQ(TextAt(std::string(kCard) + "Name"), game->nameEn);
    EXPECT_EQ(TextAt(std::string(kCard) + "Introduce"), game->introduceEn);
    EXPECT_EQ(TextAt(std::string(kCard) + "Tag/Label"), "AD");
    EXPECT_EQ(TextAt(std::string(kCard) + "Countdown"), "Reward in 5 s");
    EXPECT_TRUE(Active(std::string(kCard) + "SkipBtn"));
    EXPECT_FALSE(Active(std::string(kCard) + "CloseBtn"));
    EXPECT_TRUE(SoundManager::Instance()->musicChannel->mute);
    // With the frame above this makes 61 frames, about 2.03 s. Of the five seconds 2.97 are left,
    // and the display rounds up to 3.
    Frames(60);
    EXPECT_EQ(TextAt(std::string(kCard) + "Countdown"), "Reward in 3 s");
    // Now 156 frames or 5.2 s have passed, so the countdown is over. Skip gives way to Close, and
    // the reward still waits for the click.
    Frames(95);
    EXPECT_EQ(*n, 0) << "the reward is granted when the card closes";
    EXPECT_EQ(TextAt(std::string(kCard) + "Countdown"), "Reward earned!");
    EXPECT_FALSE(Active(std::string(kCard) + "SkipBtn"));
    Click(std::string(kCard) + "CloseBtn");
    EXPECT_FALSE(card->IsShow());
    EXPECT_EQ(*n, 1);
    // The music was muted when the card opened, and closing it has to bring the sound back.
    EXPECT_FALSE(SoundManager::Instance()->musicChannel->mute);
    ASSERT_EQ(Sdk()->shownAds.size(), 1u);
    EXPECT_EQ(Sdk()->shownAds[0].kind, "video");
}

TEST_F(AdsTest, ClosingTheHouseCardEarlyGrantsNothing) {
    Boot(EChannelType::GooglePlay, eng::SystemLanguage::ChineseSimplified);
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    auto n = Ask();
    // One second into a countdown of five, so the card can be left through Skip but has not earned
    // anything yet.
    Frames(30);
    EXPECT_EQ(TextAt(std::string(kCard) + "Tag/Label"), "广告");
    Click(std::string(kCard) + "SkipBtn");
    // About 6.7 s, longer than the whole countdown. A timer that kept running behind the closed
    // card would have paid by now.
    Frames(200);
    EXPECT_EQ(*n, 0);
    EXPECT_EQ(Sdk()->curShowAdCount, 0);
    // The next request finds a new card ready and pays out.
    Sdk()->LoadRewardVideo();
    Frames(2);
    auto m = Ask();
    Frames(160);
    Click(std::string(kCard) + "CloseBtn");
    EXPECT_EQ(*m, 1);
}

TEST_F(AdsTest, AnInterstitialDueWhileAVideoCardIsUpLeavesTheVideoItsReward) {
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    auto n = Ask();
    Frames(10);
    // At zero the next result screen is due an interstitial, which saves playing three levels
    // first.
    gc->adShowCountDown = 0;
    End(false);  // the level goes on under the card and ends: the result wants an interstitial
    auto* card = eng::W().FindObjectOfType<HouseAdPanel>();
    // This tells which kind of card is up, not whether the reward is earned: the countdown is
    // still running. If the interstitial had taken over the card, it would be false and the player
    // would lose the reward.
    EXPECT_TRUE(card->rewarded());
    Frames(130);
    Click(std::string(kCard) + "CloseBtn");
    EXPECT_EQ(*n, 1);
    // The interstitial that was due is dropped rather than shown after the video: the list holds
    // the video alone.
    ASSERT_EQ(Sdk()->shownAds.size(), 1u);
    EXPECT_EQ(Sdk()->shownAds[0].kind, "video");
}

TEST_F(AdsTest, TheHouseInterstitialClosesAfterItsWaitAndTheResultStays) {
    Boot();
    Play(IdOf("Level_Easy3Wall"));
    Frames(3);
    gc->adShowCountDown = 0;
    End(false);
    Frames(2);
    auto* card = eng::W().FindObjectOfType<HouseAdPanel>();
    ASSERT_TRUE(card && card->IsShow());
    EXPECT_FALSE(card->rewarded());
    // An interstitial offers neither button while it counts down, unlike a video card, which can
    // be skipped from the beginning.
    EXPECT_FALSE(Active(std::string(kCard) + "SkipBtn"));
    EXPECT_FALSE(Active(std::string(kCard) + "CloseBtn"));
    EXPECT_EQ(TextAt(std::string(kCard) + "Countdown"), "You can close in 2 s");
    // 61 frames are just over the two seconds of the wait, and the close button works from then
    // on.
    Frames(61);
    Click(std::string(kCard) + "CloseBtn");
    EXPECT_FALSE(card->IsShow());
    // The card lay over the result screen; closing it must not close the screen below.
    EXPECT_TRUE(gc->resultPanel->IsShow());
    EXPECT_TRUE(Sdk()->grantedRewards.empty());
}

// ---------------------------------------------------------------- analytics

TEST_F(AdsTest, AnalyticsWritesLevelLinesWithoutTheUserId) {
    testsupport::TempDir data;
    // Redirects the data folder before the start, so that the analytics file is written to the
    // temporary folder of this test.
    before = [&] { eng::Services::Get().dataDir = data.path(); };
    Boot(EChannelType::TapTap);
    int id = IdOf("Level_Easy3Wall");
    Play(id);
    End(false);
    Play(id);
    End(true);
    std::ifstream f(data.File(UmengSDK::kFileName));
    std::vector<std::pair<std::string, std::string>> events;
    std::string line, utid = eng::W().FindObjectOfType<Main>()->utid;
    // An empty id would make the search below meaningless, since an empty string is found in any
    // line.
    ASSERT_FALSE(utid.empty());
    while (std::getline(f, line)) {
        // Each line is a complete JSON object of its own. A broken line makes the parser throw,
        // which fails the test.
        auto j = nlohmann::json::parse(line);
        events.emplace_back(j["event"], j["value"]);
        EXPECT_EQ(j["channel"], "TapTap");
        EXPECT_EQ(j["user"], UmengSDK::UserHash(utid));
        // Searches the whole line and not just the user field, so the raw id cannot slip in
        // through another value either.
        EXPECT_EQ(line.find(utid), std::string::npos);
    }
    const std::string s = std::to_string(id);
    // A lost run writes a start and a failure. A won run writes a start, a finish and the player's
    // new level, which is the id plus one. The values are strings, not numbers.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"level_start", s}, {"level_fail", s}, {"level_start", s}, {"level_finish", s}, {"player_level", std::to_string(id + 1)}};
    EXPECT_EQ(events, want);
}

TEST_F(AdsTest, AnalyticsOnTheEditorOnlyLogsAndOffWritesNothing) {
    struct Case {
        eng::RuntimePlatform platform;
        bool umeng;
        int startLines;
    };
    // The editor row has analytics on and gets its log line but no file content; the other row has
    // analytics off and gets neither.
    const Case cases[] = {{eng::RuntimePlatform::WindowsEditor, true, 1}, {eng::RuntimePlatform::DesktopHost, false, 0}};
    for (const Case& c : cases) {
        testsupport::TempDir data;
        // The hook refers to this row's folder and case, so each row has to install its own before
        // it boots.
        before = [&] {
            eng::Services::Get().dataDir = data.path();
            eng::Services::Get().platform = c.platform;
        };
        Boot();
        Sdk()->Umeng = c.umeng;
        Play(IdOf("Level_Easy3Wall"));
        EXPECT_EQ(Count("start level :" + std::to_string(IdOf("Level_Easy3Wall"))), c.startLines);
        // A missing file and an empty one are both accepted; what counts is that no event was
        // written.
        EXPECT_FALSE(std::filesystem::exists(data.File(UmengSDK::kFileName)) &&
                     !testsupport::ReadFile(data.File(UmengSDK::kFileName)).empty());
        TearDown();
    }
}

// ---------------------------------------------------------------- settings, script, older manager

TEST_F(AdsTest, TheSettingsRecordIsCheckedAndItsKeysAreNeverLogged) {
    SDKDataV2 d;
    std::vector<std::string> errors;
    EXPECT_TRUE(SDKDataV2::Parse(testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Config/SDKDataV2.json"), d, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(d.gameType, EGameType::Title17);
    EXPECT_FALSE(SDKDataV2::Parse(R"({"appOri":"landscape","tapAdnMediaId":1.5,"topOnAppKey":"x","gameType":99})", d, errors));
    // Each bad field gives one message, so checking goes on after the first fault. The messages
    // come in alphabetical order of the fields, not in the order of the text above, where gameType
    // is last.
    const std::vector<std::string> want = {
        "Config/SDKDataV2.json: appOri: expected a whole number",
        "Config/SDKDataV2.json: gameType: not a title number (0-42) or member name",
        "Config/SDKDataV2.json: tapAdnMediaId: expected a whole number", "Config/SDKDataV2.json: topOnAppKey: unknown field"};
    EXPECT_EQ(errors, want);

    const std::string file = assets_->File("Config/SDKDataV2.json");
    // Kept so that the shipped record can be put back once the game has started with the changed
    // one.
    const std::string original = testsupport::ReadFile(file);
    testsupport::WriteFile(file, R"({"topOnAndroidAppId":"a1","topOnAndroidAppKey":"KEY-7f3a","umAndroidKey":"UM-91c2",
        "tapClientToken":"TOK-55d0","tapAdnMediaKey":"MK-0b1e","tapAdnMediaId":42})");
    // Without this the start could be served a copy of the record read earlier, and the test keys
    // would not be loaded at all.
    eng::Resources::ClearCache();
    Boot();
    testsupport::WriteFile(file, original);
    Sdk()->tapAdn = true;
    // A second start, now with tapAdn on, so that this network's start-up lines are part of the
    // searched log as well.
    Sdk()->InitSdk();
    EXPECT_EQ(Sdk()->tapAdnSDK->MediaId(), 42);
    // Shows that the keys really were read; otherwise their absence from the log would prove
    // nothing. The app id, in contrast, may be logged.
    EXPECT_EQ(Sdk()->SdkData().topOnAndroidAppKey, "KEY-7f3a");
    for (auto& l : logs)
        for (const char* secret : {"KEY-7f3a", "UM-91c2", "TOK-55d0", "MK-0b1e"}) EXPECT_EQ(l.find(secret), std::string::npos) << l;
    EXPECT_EQ(Count("TopOn ID INIT : a1  "), 2);  // at start and at the second start above
}

// Items are numbered from 1 and quoted as written. In the second case two valid items come first,
// so the fault is reported as item 3. The last case uses an outcome that is valid for a video but
// not for an interstitial.
TEST(AdScript, BadItemsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"video:loaded,reward", "ad script item 2 \"reward\": start it with video: or inter:"},
        {"video:reward,inter:loaded,video:sparkle", "ad script item 3 \"video:sparkle\": unknown outcome"},
        {"inter:reward", "ad script item 1 \"inter:reward\": unknown outcome for an interstitial (close or show-failed)"},
    };
    for (auto& [script, message] : cases) {
        ScriptedAdNetwork n;
        std::string error;
        EXPECT_FALSE(n.Parse(script, error)) << script;
        EXPECT_EQ(error, message);
    }
    ScriptedAdNetwork n;
    std::string error;
    // The word none is accepted as a whole script, without the prefix that single items need.
    EXPECT_TRUE(n.Parse("none", error));
    // Spaces around the items are ignored.
    EXPECT_TRUE(n.Parse(" video:not-ready , inter:show-failed ", error));
}

TEST(AdScript, TheCommandLineRefusesABadScriptAndReportsTheNetwork) {
    testsupport::TempDir data;
    auto bad = testsupport::RunTarvo({"--headless", "--data-dir", data.path(), "--ads", "video:maybe"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown outcome"), std::string::npos) << bad.err;
    auto ok = testsupport::RunTarvo({"--headless", "--data-dir", data.path(), "--ads", "video:loaded", "--level", "5",
                                     "--seconds", "1", "--report", "-"});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    // The whole standard output has to parse as JSON, so with the report sent there nothing else
    // may be printed to it.
    auto r = nlohmann::json::parse(ok.out);
    EXPECT_EQ(r["ads"]["network"], "scripted");
    EXPECT_EQ(r["ads"]["rewards"].size(), 0u);
    EXPECT_NE(testsupport::RunTarvo({"--help"}).out.find("--ads SCRIPT"), std::string::npos);
}

TEST_F(AdsTest, TheOlderManagerTakesItsQueuesInTurnAndAsksForConsentOnlyWhereDue) {
    Boot();
    auto* old = eng::W().CreateObject("SDKManager")->AddComponent<SDKManager>();
    old->rewardVideoQueue = {EADType::TopOn, EADType::Admob, EADType::TopOn};
    std::vector<EADType> drawn;
    // Five draws from a queue of three: after the third entry the drawing starts again from the
    // front. An empty queue, as for interstitials below, yields None.
    for (int i = 0; i < 5; ++i) drawn.push_back(old->GetNextRewardVideoType());
    EXPECT_EQ(drawn, (std::vector<EADType>{EADType::TopOn, EADType::Admob, EADType::TopOn, EADType::TopOn, EADType::Admob}));
    EXPECT_EQ(old->GetNextInterType(), EADType::None);

    struct Case {
        EChannelType channel;
        EGameType title;
        bool agreed, privacy;
        bool asks;
    };
    // Consent is asked for when it has not been given yet, a consent panel is set and the channel
    // wants it. GooglePlay and TapIO do not ask, and neither does HYKB with Title17, though it
    // does with Title3.
    const Case cases[] = {{EChannelType::GooglePlay, EGameType::Title17, false, true, false},
                          {EChannelType::TapIO, EGameType::Title3, false, true, false},
                          {EChannelType::HYKB, EGameType::Title17, false, true, false},
                          {EChannelType::HYKB, EGameType::Title3, false, true, true},
                          {EChannelType::TapTap, EGameType::Title17, true, true, false},
                          {EChannelType::TapTap, EGameType::Title17, false, false, false},
                          {EChannelType::TapTap, EGameType::Title17, false, true, true}};
    Main* main = eng::W().FindObjectOfType<Main>();
    for (const Case& c : cases) {
        main->channelType = c.channel;
        main->gameType = c.title;
        eng::Prefs::SetInt(SDKManager::KEY_SHOW_PRIVACY, c.agreed ? 1 : 0);
        // The question tested here is whether a panel is set at all, so an existing panel of
        // another kind will do.
        old->privacyUI = c.privacy ? gc->twoBtnPanel.get() : nullptr;
        EXPECT_EQ(old->NeedsConsent(), c.asks) << EChannelTypeName(c.channel) << " " << EGameTypeName(c.title);
    }
    // Agreeing to the consent question stores the answer and starts the networks.
    old->privacyUI = UIManager::FindPanel<PrivacyUI>();
    old->TopOn = true;
    // Relies on the last row of the table, which leaves the channel at TapTap and the stored
    // answer at 0, so consent is due and the panel opens. Rows added after it must keep this
    // state.
    old->InitSDKManager();
    Frames(1);
    Click("UIRootCanvas/PrivacyUI/Root/Window/Buttons/OkButton");
    // Kept in the preferences, where NeedsConsent finds it; the row above with agreed set shows
    // that the question is then not asked again.
    EXPECT_EQ(eng::Prefs::GetInt(SDKManager::KEY_SHOW_PRIVACY, 0), 1);
    EXPECT_EQ(Count("sdk manager init finish"), 1);
}

// ---------------------------------------------------------------- through the tarvo binary

namespace {
// Nine lost runs of Level_Easy3Wall (its trap: spikes out of the third wall), 10 s apart, each restarted
// from the result panel; the house card of each run in `closeCardAfter` is closed before the restart.
std::string NineLosses(const std::vector<int>& closeCardAfter) {
    std::string out;
    for (int run = 1; run <= 9; ++run) {
        // The replay has one clock for all nine runs, so each run is shifted by ten seconds: the
        // fourth starts at 30, and its first key goes down at 30.5.
        double t = (run - 1) * 10.0;
        const std::pair<double, const char*> steps[] = {{0.5, "key down Right"}, {1.4, "down jump"}, {1.8, "up jump"},
                                                        {2.65, "down jump"},     {3.05, "up jump"},  {3.9, "down jump"},
                                                        {4.3, "up jump"},        {7.0, "key up Right"}};
        for (auto& [dt, action] : steps) out += std::to_string(t + dt) + " " + action + "\n";
        // Half a second before the restart click, so that the card is gone when the result panel
        // is used. For run 4 the card closes at 39.0 and the restart follows at 39.5.
        if (std::find(closeCardAfter.begin(), closeCardAfter.end(), run) != closeCardAfter.end())
            out += std::to_string(t + 9.0) + " click UIRootCanvas/HouseAdPanel/Root/Card/CloseBtn\n";
        // The ninth run is not restarted, so the replay ends on its result screen and the report
        // can say lost.
        if (run < 9) out += std::to_string(t + 9.5) + " click UIRootCanvas/ResultPanel/Root/Buttons/ButtonRestartNormal\n";
    }
    return out;
}
}  // namespace

TEST(AdsRun, NineLostRunsShowInterstitialsAfterResultsFourAndEightOrSevenOnHYKB) {
    struct Case {
        const char* channel;
        std::vector<std::string> ads;  // extra options
        std::vector<int> closeCard;
        std::vector<int> shownAfter;
    };
    const Case cases[] = {{"GooglePlay", {"--ads", "none"}, {}, {4, 8}},
                          {"HYKB", {"--ads", "none"}, {}, {7}},
                          {"GooglePlay", {}, {4, 8}, {4, 8}}};  // house cards, closed before each restart
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.File("nine.replay"), NineLosses(c.closeCard));
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path(), "--channel", c.channel, "--level", "3",
                                         "--replay", dir.File("nine.replay"), "--report", "-"};
        args.insert(args.end(), c.ads.begin(), c.ads.end());
        auto run = testsupport::RunTarvo(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto r = nlohmann::json::parse(run.out);
        EXPECT_EQ(r["errors"], 0) << c.channel;
        EXPECT_EQ(r["result"], "lost");
        std::vector<int> shownAfter;
        for (auto& a : r["ads"]["shown"]) {
            EXPECT_EQ(a["kind"], "interstitial");
            // Turns the time of an ad back into the number of its run: an ad at 37 s gives 3 after
            // the division is cut off, plus 1 is run 4. This holds as long as each ad falls within
            // the ten seconds of its own run.
            shownAfter.push_back(int(a["time"].get<double>() / 10) + 1);
        }
        EXPECT_EQ(shownAfter, c.shownAfter) << c.channel;
        EXPECT_TRUE(r["ads"]["rewards"].empty());
        // No card may still be open when the program ends, which also covers the row that shows
        // house cards and closes them by click.
        EXPECT_EQ(std::find(r["panels"].begin(), r["panels"].end(), "HouseAdPanel"), r["panels"].end());
    }
}
