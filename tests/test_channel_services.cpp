// The channels' services on the main scene: the HYKB anti-addiction outcomes (a refusal ends the game
// through the blocking box), the TapTap login shell, and the channel records' file as it is checked.
#include "test_gamepanels_fixture.h"

#include "channels/ChannelProfile.h"
#include "channels/HykbSDK.h"
#include "channels/HykbServices.h"
#include "channels/VeskTapSDK.h"
#include "ui/UIManager.h"

namespace {
// Ends with a slash so that a child's path can be appended directly.
constexpr const char* kBox = "UIRootCanvas/MessageBoxUI/Root/";
// Compared exactly, line breaks included.
constexpr const char* kRefused = "\n\n防沉迷认证失败\n无法进入游戏\n\n";
}  // namespace

// Boots the main scene for a chosen channel and looks at the message box. The simulated HYKB
// outcome is shared state outside the scene, so TearDown resets it after the base has taken the
// scene down; otherwise a refusal set by one test would carry over to the next.
class ChannelServicesTest : public GamePanelsTest {
protected:
    void TearDown() override {
        GamePanelsTest::TearDown();
        HykbServices::Reset();
    }
    bool BoxShown() { return Active(std::string(kBox) + "Content"); }
};

TEST_F(ChannelServicesTest, AntiAddictionRefusals2003And2005EndTheGameAndOtherOutcomesLetItRun) {
    // An outcome is written as "pass", "pass:" with a user id, "pass-no-user", or "fail:" with a
    // code and an optional reason. A plain "pass" yields the user "desktop-player".
    struct Case {
        const char* outcome;
        bool blocks;
        const char* userId;
    } cases[] = {
        {"pass", false, "desktop-player"}, {"pass:kb-42", false, "kb-42"}, {"pass-no-user", false, ""},
        {"fail:2004:too young", false, ""}, {"fail:1001", false, ""},     {"fail:2003:not verified", true, ""},
        {"fail:2005:time is up", true, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        // Writes the parsed result into the shared outcome, so it has to run before Boot, whose
        // scene performs the check.
        ASSERT_TRUE(HykbServices::ParseOutcome(c.outcome, HykbServices::AntiAddictionOutcome(), error)) << error;
        // Keeps the messages of earlier cases out of the count below.
        logs.clear();
        Boot(EChannelType::HYKB);
        Frames(2);
        HykbSDK* sdk = HykbSDK::Instance();
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->kbUserId, c.userId) << c.outcome;
        // A user record leads on to the update prompt; a failure is logged with its code.
        EXPECT_EQ(Count("好游快爆 唤起更新 init success"), std::string(c.userId).empty() ? 0 : 1) << c.outcome;
        // Just 2003 and 2005 block. 2004 and 1001 also leave the user id empty, but the game runs
        // on.
        EXPECT_EQ(BoxShown(), c.blocks) << c.outcome;
        if (c.blocks) {
            EXPECT_EQ(TextAt(std::string(kBox) + "Content"), kRefused);
            EXPECT_EQ(TextAt(std::string(kBox) + "Buttons/OkBtn/Label"), "确定");
            // The player is offered no way round the refusal: OK is the one button shown.
            EXPECT_FALSE(Active(std::string(kBox) + "Buttons/CancelBtn"));
            // Over the first start's protocol prompt.
            eng::GameObject* box = eng::W().FindByPath("UIRootCanvas/MessageBoxUI");
            eng::GameObject* protocol = eng::W().FindByPath("UIRootCanvas/ProtocolPanel");
            ASSERT_TRUE(box && protocol);
            // The higher sibling index is what places the box above the protocol panel, so that
            // its button can be reached.
            EXPECT_GT(box->transform()->GetSiblingIndex(), protocol->transform()->GetSiblingIndex());
            // Showing the box must not quit by itself; the request comes with the click on OK.
            EXPECT_FALSE(world->quitRequested());
            Click(std::string(kBox) + "Buttons/OkBtn");
        }
        EXPECT_EQ(world->quitRequested(), c.blocks) << c.outcome;
        // Called by hand so that the next case boots a fresh scene with a reset outcome. The test
        // framework calls TearDown again after the body, so it has to cope with running twice in a
        // row.
        TearDown();
    }
}

TEST_F(ChannelServicesTest, OtherChannelsRunNoStoreCheck) {
    HykbServices::AntiAddictionOutcome().success = false;
    HykbServices::AntiAddictionOutcome().code = 2005;
    for (EChannelType ch : {EChannelType::GooglePlay, EChannelType::Game4399, EChannelType::TapTap}) {
        Boot(ch);
        Frames(2);
        EXPECT_FALSE(BoxShown()) << EChannelTypeName(ch);
        EXPECT_FALSE(world->quitRequested());
        TearDown();
    }
}

TEST_F(ChannelServicesTest, WithoutAutomaticLoginTheTapTapShellShowsItsLoginPanelWhoseButtonOnlyLogs) {
    Boot(EChannelType::TapTap);
    // The cast gives null if the panel is missing or of another type, which the assertion below
    // catches.
    auto* login = dynamic_cast<TapLoginUI*>(UIManager::Instance()->tapLoginPanel.get());
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->IsShow());  // the scene logs in by itself
    VeskTapSDK* tap = VeskTapSDK::Instance();
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(tap->tapFcm.get(), nullptr);
    EXPECT_TRUE(tap->tapFcm->gameObject()->activeInHierarchy());
    // With automatic login off, a second InitTap takes the path that shows the login panel.
    tap->autoLogin = false;
    tap->InitTap();
    Frames(1);
    EXPECT_TRUE(login->IsShow());
    // Leaves the click as the only source of the message counted below.
    logs.clear();
    Click("UIRootCanvas/TapLoginUI/Root/Window/TapLoginBtn");
    EXPECT_EQ(Count("tap login btn click"), 1);
    EXPECT_TRUE(login->IsShow());
    EXPECT_FALSE(world->quitRequested());
    // The check must allow the payment by its return value alone; the callback fails the test if
    // it is ever run.
    EXPECT_TRUE(tap->CheckPaymentLimit(100, [] { ADD_FAILURE() << "the payment limit called back"; }));
}

TEST_F(ChannelServicesTest, TheTapTapRefusalBoxQuitsWithItsTip) {
    Boot(EChannelType::TapTap);
    // Calls the refusal directly, with no login or store result needed to reach it.
    VeskTapSDK::Instance()->tapFcm->DoExitGame("tip");
    Frames(1);
    // The fixed text ends in two line breaks, so the tip starts on a line of its own.
    EXPECT_EQ(TextAt(std::string(kBox) + "Content"), std::string(kRefused) + "tip");
    Click(std::string(kBox) + "Buttons/OkBtn");
    EXPECT_TRUE(world->quitRequested());
}

TEST(ChannelRecords, TheShippedTableHasARecordForEveryChannel) {
    std::vector<std::string> problems;
    auto records = ChannelProfile::Parse(testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Config/Channels.json"),
                                         "Config/Channels.json", problems);
    // The streamed message is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // None is the last channel value and has a record too, hence the + 1.
    ASSERT_EQ(records.size(), size_t(EChannelType::None) + 1);
    // Records are indexed by the channel's numeric value, whatever their order in the file.
    for (int c = 0; c <= int(EChannelType::None); ++c) EXPECT_EQ(records[size_t(c)].name, EChannelTypeName(EChannelType(c)));
}

TEST(ChannelRecords, AProblemNamesTheFileTheChannelAndTheFieldAndRefusesTheTable) {
    // Empty records for all channels but GooglePlay, whose value is 0. Each begins with a comma so
    // that the text can follow directly after GooglePlay's record.
    std::string all;
    for (int c = 1; c <= int(EChannelType::None); ++c) all += std::string(",\"") + EChannelTypeName(EChannelType(c)) + "\":{}";
    // Puts the record under test in as GooglePlay's and keeps the rest of the table valid, so the
    // problem reported first is the intended one.
    auto table = [&](const std::string& googlePlay) { return "{\"channels\":{\"GooglePlay\":" + googlePlay + all + "}}"; };
    struct Case {
        std::string text;
        std::vector<std::string> says;
    } cases[] = {
        {table("{\"shareButon\":false}"), {"Channels.json", "GooglePlay", "shareButon", "unknown"}},
        {table("{\"shareButton\":\"no\"}"), {"GooglePlay", "shareButton", "true or false"}},
        {table("{\"storePage\":\"android_XYZ_URL\"}"), {"GooglePlay", "storePage", "android_XYZ_URL"}},
        {table("{\"forum\":\"web\"}"), {"GooglePlay", "forum", "web"}},
        {table("{\"interstitialCountdown\":-1}"), {"GooglePlay", "interstitialCountdown"}},
        {table("{\"services\":[\"Umeng\"]}"), {"GooglePlay", "services"}},
        {table("[]"), {"GooglePlay", "object"}},
        {"{\"channels\":{\"GooglePlay\":{}}}", {"no record for", "AppleStore"}},
        {"{\"channels\":{\"Steam\":{}" + all + "}}", {"Steam", "not a channel"}},
        {"not json", {"Channels.json", "channels"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // A single faulty record empties the whole result, although the other channels' records
        // are valid.
        EXPECT_TRUE(ChannelProfile::Parse(c.text, "Config/Channels.json", problems).empty()) << c.text;
        ASSERT_FALSE(problems.empty()) << c.text;
        // All the expected words must be in the first problem, so one message is enough to find
        // the file entry at fault.
        for (const std::string& word : c.says) EXPECT_NE(problems[0].find(word), std::string::npos) << problems[0] << " lacks " << word;
    }
}

TEST(ChannelRecords, ALeftOutFieldTakesTheOtherChannelsValue) {
    std::string all;
    for (int c = 1; c <= int(EChannelType::None); ++c) all += std::string(",\"") + EChannelTypeName(EChannelType(c)) + "\":{}";
    std::vector<std::string> problems;
    // GooglePlay sets two fields and leaves out the rest; the other channels leave out everything.
    auto records = ChannelProfile::Parse("{\"channels\":{\"GooglePlay\":{\"interstitialCountdown\":9,\"services\":[\"TapTap\"]}" + all + "}}",
                                         "t.json", problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(records[0].interstitialCountdown, 9);
    EXPECT_TRUE(records[0].HasService("TapTap"));
    EXPECT_FALSE(records[0].HasService("HYKB"));
    // A default-constructed profile holds the values that left-out fields take. They do not come
    // from a neighbouring record: AppleStore's countdown stays at the default although
    // GooglePlay's is 9.
    const ChannelProfile others;
    EXPECT_EQ(records[0].storePage, others.storePage);
    EXPECT_EQ(records[1].interstitialCountdown, others.interstitialCountdown);
    EXPECT_TRUE(records[1].services.empty());
}
