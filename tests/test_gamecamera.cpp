// Game camera: the orthographic size chosen from the screen's shape, and the screen's edges in the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "shell/GameCamera.h"

using namespace eng;

namespace {

// Each test runs on reset services and collects the log in `lines`, so a test can check what the
// camera wrote as well as what it computed.
class GameCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        // Errors get the prefix "E " and every other level "I ", which is why the expected lines
        // below begin with "I ".
        Log::SetSink([this](LogLevel lv, std::string_view m) { lines.push_back((lv == LogLevel::Error ? "E " : "I ") + std::string(m)); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        Log::SetSink({});
        Services::Get().Reset(true);
    }
    // A main camera carrying the game camera, started by one frame on a w×h screen.
    GameCamera* Start(World& w, int sw, int sh, GameOrientation o = GameOrientation::Landscape, Vec3 pos = {0, 0, -10}) {
        // Screen size, position and orientation are all in place before the single frame at the
        // end, because that frame is what starts the component.
        Services::Get().screenWidth = sw;
        Services::Get().screenHeight = sh;
        GameObject* go = w.CreateObject("Main Camera");
        go->transform()->SetPosition(pos);
        go->AddComponent<Camera>();
        auto* gc = go->AddComponent<GameCamera>();
        gc->gameOrientation = o;
        w.Frame();
        return gc;
    }
    std::vector<std::string> lines;
};

TEST_F(GameCameraTest, SizeFollowsTheAspectRatio) {
    // Between the two landscape limits the size falls in a straight line from 9 to 5 over a ratio
    // span of 0.436 (1.77 - 1.334). For 1280x854: 1.498829 - 1.334 = 0.164829, divided by 0.436
    // and times 4 is 1.512, so the size is about 7.488. Portrait rows carry no branch line to
    // compare.
    struct Case {
        int w, h;
        GameOrientation o;
        float size;
        const char* branch;
    } cases[] = {
        {1920, 1080, GameOrientation::Landscape, 5, "I 1"},  // 1.778, at or above 1.77
        {2400, 1080, GameOrientation::Landscape, 5, "I 1"},
        {2048, 1536, GameOrientation::Landscape, 9, "I 2"},  // 1.3333, below 1.334
        {1280, 854, GameOrientation::Landscape, 9 - (1280.0f / 854 - 1.334f) / 0.436f * 4, "I 3 1.498829"},
        {1080, 2400, GameOrientation::Portrait, 9, nullptr},
        {1536, 2048, GameOrientation::Portrait, 5, nullptr},
    };
    // The count is compared with its value at the start, so errors logged earlier do not matter.
    const int errorsBefore = Log::errorCount();
    for (const Case& c : cases) {
        // Cleared before the world starts, so lines[0] is the ratio line of this case.
        lines.clear();
        World w;
        GameCamera* gc = Start(w, c.w, c.h, c.o);
        EXPECT_NEAR(gc->CameraSize(), c.size, 1e-4f) << c.w << "x" << c.h;
        EXPECT_EQ(gc->gameObject()->GetComponent<Camera>()->orthographicSize, gc->cameraSize);
        EXPECT_EQ(gc->width, float(c.w));
        EXPECT_EQ(gc->height, float(c.h));
        ASSERT_FALSE(lines.empty());
        // The suffix is six characters long, two spaces and "rate"; a shorter line would make
        // substr throw.
        EXPECT_EQ(lines[0].substr(lines[0].size() - 6), "  rate") << lines[0];
        if (c.branch) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1], c.branch);
        }
    }
    // A rounded number worked out by hand guards the formula that the table repeats.
    EXPECT_NEAR(9 - (1280.0f / 854 - 1.334f) / 0.436f * 4, 7.49f, 0.01f);
    EXPECT_EQ(Log::errorCount(), errorsBefore) << "the ratio line is a diagnostic, not a problem";
}

TEST_F(GameCameraTest, EdgeMidpointsFollowTheCamera) {
    World w;
    GameCamera* gc = Start(w, 1920, 1080);
    // Half the height is the size, 5, so half the width is 5 times the aspect ratio, about 8.889.
    const float halfW = 5 * 1920.0f / 1080;
    EXPECT_NEAR(gc->leftCenterPos.x, -halfW, 1e-4f);
    EXPECT_NEAR(gc->rightCenterPos.x, halfW, 1e-4f);
    EXPECT_NEAR(gc->topCenterPos.y, 5, 1e-4f);
    EXPECT_NEAR(gc->bottomCenterPos.y, -5, 1e-4f);
    EXPECT_NEAR(gc->leftCenterPos.y, 0, 1e-4f);
    EXPECT_NEAR(gc->topCenterPos.x, 0, 1e-4f);
    EXPECT_NEAR(gc->leftCenterPos.z, 0, 1e-4f) << "10 units in front of the camera";

    // No frame runs after this move: the calls below must work from the transform as it is now,
    // and also refresh the stored fields.
    gc->transform()->SetPosition({20, 3, -10});
    EXPECT_NEAR(gc->BorderLeftX(), 20 - halfW, 1e-4f);
    EXPECT_NEAR(gc->BorderRightX(), 20 + halfW, 1e-4f);
    EXPECT_NEAR(gc->BorderTopY(), 8, 1e-4f);
    EXPECT_NEAR(gc->BorderBottomY(), -2, 1e-4f);
    EXPECT_NEAR(gc->GetLeftCenterPos().y, 3, 1e-4f);
    EXPECT_NEAR(gc->leftCenterPos.x, 20 - halfW, 1e-4f) << "stored";

    // Half a turn about z swaps opposite edges: the top lands at 3 - 5 = -2 and the left edge at
    // 20 + 8.889.
    gc->transform()->SetEulerAngles({0, 0, 180});  // a level turns the camera upside down
    EXPECT_NEAR(gc->BorderTopY(), -2, 1e-4f);
    EXPECT_NEAR(gc->BorderLeftX(), 20 + halfW, 1e-4f);
}

// A window resized or made full screen, or a phone turned: the size and the edges follow at once.
TEST_F(GameCameraTest, SizeAndEdgesFollowAScreenChange) {
    const struct {
        int w, h;
        float size;
    } screens[] = {{2048, 1536, 9}, {2520, 1080, 5}, {1280, 854, 9 - (1280.0f / 854 - 1.334f) / 0.436f * 4}, {1920, 1080, 5}};
    World w;
    // One world lives through all the sizes, so the component has to notice each change after it
    // has started.
    GameCamera* gc = Start(w, 1920, 1080);
    for (auto& s : screens) {
        Services::Get().screenWidth = s.w;
        Services::Get().screenHeight = s.h;
        w.Frame();
        EXPECT_NEAR(gc->CameraSize(), s.size, 1e-4f) << s.w << "x" << s.h;
        EXPECT_EQ(gc->gameObject()->GetComponent<Camera>()->orthographicSize, gc->cameraSize);
        // At 2048x1536 the right edge is 9 * 2048 / 1536 = 12 from the centre.
        EXPECT_NEAR(gc->rightCenterPos.x, s.size * s.w / s.h, 1e-3f) << s.w << "x" << s.h;
        EXPECT_NEAR(gc->topCenterPos.y, s.size, 1e-4f) << s.w << "x" << s.h;
    }
}

}  // namespace
