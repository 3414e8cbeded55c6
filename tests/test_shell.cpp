// Start-up: channel detection and version label, the user id, the network check.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "shell/Main.h"
#include "engine/ui/Text.h"
#include "ui/MessageBoxUI.h"
#include "ui/UIManager.h"

using namespace eng;

namespace {
// Checks the start of the program at two levels. Some tests build a lone Main in a bare World and
// read its channel, version label and user id; others load whole scenes and step frames to see
// which scene or box comes up. Platform, bridge, clock, network and language come from the shared
// Services object, so a test sets them before the code that reads them runs. The fixture resets
// Services around each test and gives each its own Prefs file.
class FakeBridge : public NativeBridge {
public:
    explicit FakeBridge(std::string c) : channel(std::move(c)) {}
    std::string GetChannel() override { return channel; }
    std::string channel;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Resources::SetRoot(TARVO_SOURCE_ASSETS);
        Prefs::Open(dir.File("prefs.db"));
    }
    // Prefs is closed here because the temporary directory holding its file is a member, destroyed
    // after TearDown. The reset keeps one test's bridge, clock or platform from reaching the next.
    void TearDown() override {
        Prefs::Close();
        Services::Get().Reset(true);
    }
    // The fields are filled on the prototype, before Adopt brings it into the world, so Main's
    // start-up already works with them. The world owns the result; the pointer holds until its
    // object is destroyed.
    Main* MakeMain(EChannelType configured) {
        GameObject* proto = w.CreatePrototype("Main");
        Main* m = proto->AddComponent<Main>();
        m->showVersion = "1.2.0";
        m->channelType = configured;
        w.Adopt(proto);
        return m;
    }
    testsupport::TempDir dir;
    World w;
};
}  // namespace

// On Android the bridge's name decides and the configured channel is ignored: "TapTap" matches,
// while "taptap" and an empty name give None and the suffix 13. On the desktop host the bridge's
// name is ignored and the configured channel stays.
TEST_F(ShellTest, ChannelDetectionAndVersionSuffix) {
    struct Case {
        RuntimePlatform platform;
        std::string native;
        EChannelType configured, expect;
        std::string version;
    } cases[] = {
        {RuntimePlatform::Android, "TapTap", EChannelType::GooglePlay, EChannelType::TapTap, "1.2.0_6"},
        {RuntimePlatform::Android, "taptap", EChannelType::GooglePlay, EChannelType::None, "1.2.0_13"},
        {RuntimePlatform::Android, "", EChannelType::HYKB, EChannelType::None, "1.2.0_13"},
        {RuntimePlatform::DesktopHost, "TapTap", EChannelType::GooglePlay, EChannelType::GooglePlay, "1.2.0_G"},
        {RuntimePlatform::DesktopHost, "", EChannelType::HYKB, EChannelType::HYKB, "1.2.0_H"},
    };
    for (auto& c : cases) {
        Services::Get().platform = c.platform;
        Services::Get().SetBridge(std::make_unique<FakeBridge>(c.native));
        Main* m = MakeMain(c.configured);
        EXPECT_EQ(m->channelType, c.expect) << c.native;
        EXPECT_EQ(m->showVersion, c.version) << c.native;
        // The label without its suffix is kept separately, so adding the channel does not lose the
        // plain version.
        EXPECT_EQ(m->startShowVersion, "1.2.0");
        // Removes this case's Main at once, so the next one starts in a world without it.
        w.DestroyImmediate(m->gameObject());
    }
}

TEST_F(ShellTest, UserIdIsCreatedOnceFromTheLocalClock) {
    Services::Get().SetClock(std::make_unique<FixedClock>(1798000000000, 8 * 3600 * 1000));
    // A fixed seed makes the random suffix the same on each run.
    Services::Get().random().Seed(7);
    Main* m = MakeMain(EChannelType::GooglePlay);
    m->InitUtid();
    std::string id = m->utid;
    // The first 13 characters are the clock in milliseconds plus the zone offset, here
    // 1798000000000 + 28800000 = 1798028800000. One to three random digits follow, hence 14 to 16.
    ASSERT_GE(id.size(), 14u);
    ASSERT_LE(id.size(), 16u);
    EXPECT_EQ(id.substr(0, 13), std::to_string(1798000000000LL + 8 * 3600 * 1000));
    EXPECT_NE(id[13], '0');  // the random suffix has no leading zero unless it is 0 itself
    EXPECT_EQ(Prefs::GetString("userTimeId"), id);
    // A quite different clock would give another id, so an unchanged one proves that the stored id
    // is reused.
    Services::Get().SetClock(std::make_unique<FixedClock>(1899000000000, 0));
    m->InitUtid();
    EXPECT_EQ(m->utid, id);
}

// Both Chinese variants share one text, and Spanish falls back to the English one.
TEST_F(ShellTest, OfflineStartShowsTheBoxInTheSystemLanguageAndItsButtonQuits) {
    struct Case {
        SystemLanguage lang;
        const char* text;
        const char* button;
    } cases[] = {
        {SystemLanguage::English, "Network connection failed,Please check the network and try again!", "OK"},
        {SystemLanguage::ChineseSimplified, "网络连接失败,请检查网络后重试!!!", "好的"},
        {SystemLanguage::ChineseTraditional, "网络连接失败,请检查网络后重试!!!", "好的"},
        {SystemLanguage::Spanish, "Network connection failed,Please check the network and try again!", "OK"},
    };
    for (auto& c : cases) {
        // A World per case, so a quit requested in one case cannot satisfy the check in the next.
        World world;
        Services::Get().network = NetworkReachability::NotReachable;
        Services::Get().language = c.lang;
        ASSERT_TRUE(SceneLoader::LoadScene("Main"));
        world.Frame();
        auto* box = UIManager::Instance()->messageBoxUI.get();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsShow());
        EXPECT_EQ(box->contentText->text, c.text);
        EXPECT_EQ(box->okText->text, c.button);
        // Showing the box must not quit by itself; the request comes with the button, and with
        // exit code 0.
        EXPECT_FALSE(world.quitRequested());
        EXPECT_TRUE(Button::ClickAtPath("UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn"));
        EXPECT_TRUE(world.quitRequested());
        EXPECT_EQ(world.exitCode(), 0);
    }
}

TEST_F(ShellTest, SplashSceneLoadsTheMainSceneAfterItsMovie) {
    testsupport::TempDir assets;
    Resources::SetRoot(assets.path());
    testsupport::WriteFile(assets.File("Scenes/Splash.json"),
                           R"({"kind":"scene","objects":[{"name":"Splash","components":[{"type":"SplashVideo","videoUrl":"https://x.example/a.mp4","mainScene":"Next"}]}]})");
    testsupport::WriteFile(assets.File("Scenes/Next.json"),
                           R"({"kind":"scene","objects":[{"name":"Editor","components":[{"type":"ZLevelEditor","uiRoot":"UI","unit":"Unit","test":true}]},{"name":"UI"},{"name":"Unit","active":false}]})");
    ASSERT_TRUE(SceneLoader::LoadScene("Splash"));
    for (int i = 0; i < 3; ++i) w.Frame();
    EXPECT_EQ(SceneLoader::current(), "Next");
    EXPECT_EQ(w.FindByPath("Splash"), nullptr);
    w.Frame();
    // The editor component, with its test flag on, swaps the two objects: UI was active and is
    // hidden, Unit was stored inactive and is shown.
    EXPECT_FALSE(w.FindByPath("UI")->activeSelf());
    EXPECT_TRUE(w.FindByPath("Unit")->activeSelf());
}

TEST_F(ShellTest, TheLogoScreenLeadsToItsNextSceneAfterItsTimeAndStaysWithoutOne) {
    testsupport::TempDir assets;
    Resources::SetRoot(assets.path());
    testsupport::WriteFile(assets.File("Scenes/Logo.json"),
                           R"({"kind":"scene","objects":[{"name":"Logo","components":[{"type":"LogoPanel","logoDurTime":0.5,"NextScene":"Next"}]}]})");
    testsupport::WriteFile(assets.File("Scenes/Blank.json"),
                           R"({"kind":"scene","objects":[{"name":"Logo","components":[{"type":"LogoPanel","logoDurTime":0.2}]}]})");
    testsupport::WriteFile(assets.File("Scenes/Next.json"), R"({"kind":"scene","objects":[{"name":"Next"}]})");
    std::vector<std::string> errors;
    // The sink writes into the local list by reference, so it is taken off again at the end of the
    // test.
    Log::SetSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    ASSERT_TRUE(SceneLoader::LoadScene("Logo"));
    // Frames last 1/30 s, so 13 and then 17 of them fall on either side of the 0.5 s set for the
    // logo.
    for (int i = 0; i < 13; ++i) w.Frame();  // 0.43 s
    EXPECT_EQ(SceneLoader::current(), "Logo");
    EXPECT_NE(w.FindByPath("Logo"), nullptr);
    for (int i = 0; i < 4; ++i) w.Frame();  // 0.57 s
    EXPECT_EQ(SceneLoader::current(), "Next");
    EXPECT_EQ(w.FindByPath("Logo"), nullptr);
    EXPECT_NE(w.FindByPath("Next"), nullptr);
    EXPECT_TRUE(errors.empty());

    ASSERT_TRUE(SceneLoader::LoadScene("Blank"));
    // One second, five times the 0.2 s set, so the screen had ample time to leave. The missing
    // scene must be reported once, not in each later frame.
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(SceneLoader::current(), "Blank");
    EXPECT_NE(w.FindByPath("Logo"), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"LogoPanel: no NextScene set, the logo screen stays"});
    Log::SetSink({});
}

// Uses the real assets that SetUp selects. The logo must still stand after 1 s and have given way
// to the main scene after 2 s, so changing its duration beyond those limits breaks this test.
TEST_F(ShellTest, TheShippedLogoScreenOpensTheStartPanel) {
    ASSERT_TRUE(SceneLoader::LoadScene("Logo"));
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(SceneLoader::current(), "Logo");
    for (int i = 0; i < 30; ++i) w.Frame();
    ASSERT_EQ(SceneLoader::current(), "Main");
    EXPECT_EQ(w.FindByPath("LogoCanvas"), nullptr);
    GameObject* start = w.FindByPath("UIRootCanvas/StartPanel/Root");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->activeSelf());
}
