// The root canvas's pieces: reference resolution by the screen's shape, width/height matching,
// background fitting and the screenshot tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/render/Sprites.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BackgroundFitter.h"
#include "foundation/ScreenShot.h"
#include "foundation/UICanvasScaler.h"
#include "ui/UIManager.h"

using namespace eng;

namespace {

// Runs the canvas components through whole frames and compares what they write with worked-out
// sizes. The screen size, keys, clock and saved preferences are global state, so the fixture
// resets it on both sides of a test and Screen() plants the size that the components read later. A
// test builds a World, adds the components, sets their inputs, and only then calls Frame(),
// because that is where they do their start-up work. The table-driven tests make a fresh World per
// case, so one-time start-up work runs again for each screen.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Resources::SetRoot(TARVO_SOURCE_ASSETS);
        Prefs::Open("");
        Input::Reset();
    }
    void TearDown() override {
        Prefs::Close();
        Services::Get().Reset(true);
        Input::Reset();
    }
    // Writes straight into the services and notifies nobody: a component sees the new size when it
    // next reads it, so call this before the frame that should use it.
    void Screen(int w, int h) {
        Services::Get().screenWidth = w;
        Services::Get().screenHeight = h;
    }
};

// Width and height from a PNG file's header.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream f(file, std::ios::binary);
    unsigned char b[24] = {};
    // A file shorter than 24 bytes fails the read, and the || chain then stops before looking at
    // the bytes. On failure w and h keep their old values.
    if (!f.read(reinterpret_cast<char*>(b), sizeof b) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    // PNG stores both numbers big-endian, width at byte 16 and height at byte 20. A width of 1280
    // is the bytes 0, 0, 5, 0, and 5 << 8 gives 1280.
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

TEST_F(CanvasTest, ReferenceResolutionFollowsTheScreenShapeOnceAtStart) {
    struct Case {
        int w, h, refW, refH;
    } cases[] = {
        {1080, 2340, 1080, 1920},  // portrait phone
        {1536, 2048, 1080, 1920},  // portrait tablet
        {1920, 1080, 1920, 1080},
        {2400, 1080, 1920, 1080},
        {1000, 1000, 1920, 1080},  // square counts as landscape
    };
    for (const Case& c : cases) {
        World w;
        Screen(c.w, c.h);
        GameObject* root = w.CreateObject("UIRootCanvas");
        auto* sc = root->AddComponent<CanvasScaler>();
        // A value no case expects, so the check passes only if UIManager really wrote the
        // resolution.
        sc->referenceResolution = {1, 1};
        root->AddComponent<UIManager>()->canvasScaler = sc;
        w.Frame();
        EXPECT_EQ(sc->referenceResolution.x, float(c.refW)) << c.w << "x" << c.h;
        EXPECT_EQ(sc->referenceResolution.y, float(c.refH)) << c.w << "x" << c.h;
        // Swapping the sides would turn 1080x2340 into a landscape screen with reference width
        // 1920; still reading 1080 shows the choice was not made again. The square case cannot
        // tell the difference.
        Screen(c.h, c.w);  // the screen turns: not followed
        w.Frame();
        EXPECT_EQ(sc->referenceResolution.x, float(c.refW)) << "set once";
    }
}

TEST_F(CanvasTest, CanvasScalerMatchesWidthOnLongScreensAndHeightOnWideOnes) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {
        {1080, 2400, 0},    // long portrait phone: width
        {1536, 2048, 1},    // portrait tablet: height
        {2400, 1080, 1},    // wide landscape phone: height
        {1600, 1200, 0},    // 4:3 landscape: width
        {1000, 1000, 0.5f}, // square: unchanged
    };
    for (const Case& c : cases) {
        World w;
        Screen(c.w, c.h);
        GameObject* root = w.CreateObject("UIRootCanvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        auto* sc = root->AddComponent<CanvasScaler>();
        sc->matchWidthOrHeight = 0.5f;
        auto* ucs = root->AddComponent<UICanvasScaler>();
        w.Frame();
        EXPECT_EQ(sc->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        // Nothing here assigned the scaler: the component found it on its own object.
        EXPECT_EQ(ucs->canvasScaler.get(), sc);
        Vec2 size = root->GetComponent<Canvas>()->size();
        EXPECT_NEAR(ucs->CanvasWidth(), size.x, 0.01f);
        EXPECT_NEAR(ucs->CanvasHeight(), size.y, 0.01f);
    }
}

// The screen equals the reference, so the canvas is 1920x1080. Fitting the 2000x1000 picture by
// height scales it by 1.08 to 2160x1080. The square one would then be just 1080 wide, so it is
// fitted by width instead: 1920x1920.
TEST_F(CanvasTest, BackgroundCoversTheCanvas) {
    Screen(1920, 1080);
    static std::vector<uint8_t> wide(2000 * 1000 * 4, 200), square(1000 * 1000 * 4, 90);
    Sprites::FromPixels("test/bg_wide", 2000, 1000, wide.data());
    Sprites::FromPixels("test/bg_square", 1000, 1000, square.data());
    struct Case {
        bool withManager;
        const char* sprite;
        Vec2 size, anchor;
        bool top;
    } cases[] = {
        {true, "test/bg_wide", {2160, 1080}, {0.5f, 0.5f}, false},   // full height, overflowing sideways
        {true, "test/bg_square", {1920, 1920}, {0.5f, 1}, true},     // full width, hanging from the top
        {false, "test/bg_wide", {2160, 1080}, {0.5f, 0.5f}, false},  // no manager: the object "UIRootCanvas"
    };
    for (const Case& c : cases) {
        World w;
        GameObject* root = w.CreateObject("UIRootCanvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
        if (c.withManager) root->AddComponent<UIManager>();
        GameObject* bg = w.CreateObject("Bg", root->transform());
        auto* rt = bg->AddComponent<RectTransform>();
        rt->SetAnchoredPosition({30, -40});
        bg->AddComponent<Image>()->sprite = c.sprite;
        auto* fit = bg->AddComponent<BackgroundFitter>();
        w.Frame();
        EXPECT_EQ(rt->sizeDelta.x, c.size.x) << c.sprite;
        EXPECT_EQ(rt->sizeDelta.y, c.size.y) << c.sprite;
        EXPECT_EQ(rt->anchorMin.y, c.anchor.y);
        EXPECT_EQ(rt->anchorMax.y, c.anchor.y);
        EXPECT_EQ(rt->pivot.y, c.anchor.y);
        if (c.top) {
            EXPECT_EQ(rt->anchoredPosition().x, 0);
        }

        // The ads panel swaps the picture: the fit follows.
        fit->SetImageSize(c.top ? "test/bg_wide" : "test/bg_square");
        EXPECT_EQ(rt->sizeDelta.x, c.top ? 2160 : 1920);
        EXPECT_EQ(rt->sizeDelta.y, c.top ? 1080 : 1920);
    }
}

TEST_F(CanvasTest, ScreenshotsAreNamedByChannelSizeAndTimeAndTakenOnTheirKey) {
    testsupport::TempDir dir;
    World world;
    Screen(1280, 720);
    // 2026-01-01 13:05:09 local time.
    Services::Get().SetClock(std::make_unique<FixedClock>(1767225600000 + (13 * 3600 + 5 * 60 + 9) * 1000LL, 0));
    GameObject* go = world.CreateObject("Shots");
    auto* shot = go->AddComponent<ScreenShot>();
    shot->prefix = dir.File("tarvo_");
    shot->channelType = EChannelType::GooglePlay;
    // Hour, minute and second are written without leading zeros: 13:05:09 becomes 13_5_9.
    EXPECT_EQ(shot->AutoFileName(), dir.File("tarvo_GooglePlay_1280X720_13_5_9.png"));
    world.Frame();
    Input::SetKey(Key::S, true);
    world.Frame();
    // Ends the key's "just pressed" moment while leaving it down, which makes the next frame a
    // held one.
    Input::EndFrame();
    world.Frame();  // held: no second shot
    Input::SetKey(Key::S, false);
    EXPECT_EQ(shot->i, 1);
    int w = 0, h = 0;
    // The clock is fixed, so asking for the name again gives the one the shot was saved under.
    ASSERT_TRUE(PngSize(shot->AutoFileName(), w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // An explicit name comes without its extension; ".png" is added to it.
    shot->ScreenShotEvent(dir.File("named"));
    EXPECT_EQ(shot->i, 2);
    EXPECT_TRUE(PngSize(dir.File("named.png"), w, h));
}

}  // namespace
