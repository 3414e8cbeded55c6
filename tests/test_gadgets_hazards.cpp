// Hazards and helpers wired with the contact triggers (spikes, hidden spikes, water, a cloud, a spring,
// grass, the star of a question box, the colour wall) in a fixture level played through the real game,
// and the load-time checks of the props' wiring.
#include "engine/render/SpriteRenderer.h"
#include "gadgets/Breakables.h"
#include "scripting/Pipes.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
// Each test starts with the fixture "hazards" already loaded and one frame old, as SetUp runs
// Play. Tests look objects up by their path below the level root and place the unit or a box by
// hand. Reload asks the controller for level 1 again, without copying assets or loading the scene
// a second time, so one test can go through several endings. Look objects up again by path after
// it.
class Hazards : public PropLevel {
protected:
    void SetUp() override { Play("hazards"); }
    void Reload() {
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        Frames(1);
    }
};
}  // namespace

TEST_F(Hazards, SpikesHiddenSpikesWaterAndTheCloudEndTheRun) {
    struct Case {
        const char* what;
        float x, y;
    } cases[] = {{"Spike", 4, 0.5f}, {"HiddenSpike", 6, 0.5f}, {"Water", 11.5f, 2}, {"Cloud", 20, 4.5f}};
    // A case ends the run, so each one begins with a fresh level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload();
        // This matters for the cases after HiddenSpike: that case shows the art, and the reload
        // must have hidden it again.
        EXPECT_FALSE(Obj("HiddenSpike/Art")->activeSelf());
        PlaceUnit(c.x, c.y);
        EXPECT_TRUE(RunUntil([this] { return gc->gameState == EGameState::GameOver; }, 40));
        // GameOver alone is not enough for Lost, which also needs runEnded and a false gameResult.
        // These are read 32 frames later, about a second.
        Frames(32);
        EXPECT_TRUE(Lost());
        if (std::string(c.what) == "HiddenSpike") EXPECT_TRUE(Obj("HiddenSpike/Art")->activeSelf());
    }
}

TEST_F(Hazards, ASpringThrowsTheUnitHighAndGrassHidesIt) {
    // The unit drops from y 2.5, so a peak above 4.5 cannot come from the fall itself.
    PlaceUnit(-4, 2.5f);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, UnitPos().y);
    }
    EXPECT_GT(peak, 4.5f);
    EXPECT_FALSE(gc->runEnded());
    // A unit that jumps onto the spring is thrown as well: its jump is back once it stands on it.
    PlaceUnit(-6, 0.5f);
    // The unit settles on the ground first, then gets three frames of walking to the right before
    // it jumps.
    Frames(10);
    Unit()->Move(1);
    Frames(3);
    Unit()->Jump();
    // Without this reset the peak of the first throw would already pass the second check.
    peak = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Past x -4 the walking input is dropped, so the unit comes down near the spring instead
        // of running on over it.
        if (UnitPos().x > -4) Unit()->Move(0);
        peak = std::max(peak, UnitPos().y);
    }
    EXPECT_GT(peak, 4.5f) << "a jump's own height is about 3";
    PlaceUnit(-8, 0.5f);
    Frames(3);
    EXPECT_TRUE(Unit()->InGrass());
    PlaceUnit(-14, 0.5f);
    Frames(3);
    EXPECT_FALSE(Unit()->InGrass());
}

TEST_F(Hazards, TheStarOfAQuestionBoxMakesTheUnitInvincible) {
    auto* box = Get<TriggerQuestionBox>("StarBox");
    PlaceUnit(-12, 0.5f);
    Frames(3);
    Unit()->Jump();
    ASSERT_TRUE(RunUntil([box] { return box->isTriggered; }, 20));
    Frames(40);  // the star rose above the box
    // Hitting the box only brings the star out. The unit has to touch the star to become
    // invincible, and the star is then used up.
    EXPECT_FALSE(Unit()->SuperState());
    PlaceUnit(-12, 3.5f);  // into the star
    Frames(3);
    EXPECT_TRUE(Unit()->SuperState());
    EXPECT_FALSE(Obj("StarBox/Star")->activeSelf());
}

TEST_F(Hazards, TheColourWallOpensForRedBlueGreenAndPunishesAnythingElse) {
    auto* wall = Get<ThreeColorWall>("ColorWall");
    ASSERT_NE(wall, nullptr);
    auto* tint = Get<SpriteRenderer>("ColorWall/Block1");
    // Sets a box just left of the wall, moving right at 3 units/s. Three frames carry it at most
    // about 0.3 units, enough to touch the wall from x 29.2.
    auto push = [&](const char* box) {
        GameObject* b = Obj(box);
        b->transform()->SetPosition({29.2f, 0.5f, 0});
        b->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
        Frames(3);
    };
    // The tint shows the colour wanted next, colors[curIndex], and curIndex starts at 0.
    EXPECT_TRUE(tint->color.Approximately(wall->colors[0]));
    push("pushBox_Blue");  // wrong box first: the spikes, the box stays
    EXPECT_TRUE(Obj("ColorWall/Spikes")->activeSelf());
    EXPECT_TRUE(Obj("pushBox_Blue")->activeSelf());
    EXPECT_EQ(wall->curIndex, 0);
    // The spikes stay out after a wrong box. They are hidden by hand here, so that the loop below
    // can tell whether a right box brings them out.
    Obj("ColorWall/Spikes")->SetActive(false);
    // The refused box is still active at the wall, so it is moved out of the way until its own
    // turn as the second box.
    Obj("pushBox_Blue")->transform()->SetPosition({22, 0.5f, 0});
    const char* order[] = {"pushBox_Red", "pushBox_Blue", "pushBox_Green"};
    float y0 = wall->transform()->position().y;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        push(order[i]);
        EXPECT_FALSE(Obj(order[i])->activeSelf());
        EXPECT_FALSE(Obj("ColorWall/Spikes")->activeSelf());
        // After red curIndex is 1 and the tint is colors[1]; after blue both move on to 2. After
        // green no further colour is wanted, so only the wall's movement is left to check.
        if (i < 2) {
            EXPECT_EQ(wall->curIndex, i + 1);
            EXPECT_TRUE(tint->color.Approximately(wall->colors[size_t(i + 1)]));
        }
    }
    Frames(60);
    EXPECT_GT(wall->transform()->position().y, y0 + 3) << "the wall moved away";
    // The unit touching the wall at any time shows the spikes (and they end the run).
    Reload();
    PlaceUnit(29.3f, 0.5f);
    ASSERT_TRUE(RunUntil([this] { return gc->runEnded(); }, 60));
    EXPECT_TRUE(Obj("ColorWall/Spikes")->activeSelf());
}

namespace {
// A level holding one object written inline, loaded through the asset loader.
std::vector<std::string> LoadErrors(const std::string& object, testsupport::TempDir& dir) {
    testsupport::WriteFile(dir.File("WLevel/Bad.json"),
                           R"({"kind":"level","root":{"name":"Bad","components":[{"type":"GameLevel"}],"children":[)" + object + "]}}");
    std::vector<std::string> errors;
    GameObject* g = Resources::LoadAsset("WLevel/Bad", errors);
    EXPECT_EQ(g, nullptr);
    // Each case rewrites the same Bad.json, so nothing cached under that name may reach the next
    // load.
    Resources::ClearCache();
    return errors;
}
}  // namespace

TEST(PropChecks, BadWiringIsOneClearLoadErrorNamingObjectComponentAndField) {
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    // Two of the cases build on prefabs, so the real prefabs must lie under the temporary root
    // before anything is loaded.
    fs::copy(std::string(TARVO_SOURCE_ASSETS) + "/Prefabs", dir.File("Prefabs"), fs::copy_options::recursive);
    Resources::SetRoot(dir.path());
    World w;
    // The % stands for the piece's index: pieces(2) gives the objects P0 and P1 joined by a comma,
    // which priceList reaches as Brick/P0 and Brick/P1.
    const std::string piece = R"({"name":"P%","active":false,"components":[{"type":"Rigidbody2D"},{"type":"BrickPrice"}]})";
    auto pieces = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            std::string p = piece;
            p.replace(p.find('%'), 1, std::to_string(i));
            s += (i ? "," : "") + p;
        }
        return s;
    };
    struct Case {
        std::string object, expected;
    } cases[] = {
        {R"({"name":"Brick","components":[{"type":"BrokenBrick","priceList":["Brick/P0","Brick/P1","Brick/P2","Brick/P3","Brick/P4"]}],"children":[)" + pieces(5) + "]}",
         "object 'Brick': component BrokenBrick: field 'priceList': has 5 pieces; a brick has at most 4"},
        {R"({"prefab":"Prefabs/Props/ColorWall","name":"Wall","components":[{"type":"ThreeColorWall","colors":["#FF0000","#0000FF"]}]})",
         "object 'Wall': component ThreeColorWall: field 'colors': has 2 colours; the wall needs 3"},
        {R"({"name":"Pipe","components":[{"type":"BoxCollider2D"},{"type":"TriggerPipe"}]})",
         "object 'Pipe': component TriggerPipe: field 'transferTsf': is not set"},
        {R"({"name":"Mover","components":[{"type":"PingPongMove","leftTsf":"Mover"}]})",
         "object 'Mover': component PingPongMove: field 'rightTsf': is not set"},
        {R"({"name":"Shuffle","components":[{"type":"RandomBoxsPos","boxs":["Shuffle",null]}]})",
         "object 'Shuffle': component RandomBoxsPos: field 'boxs': slot 1 is empty"},
        {R"({"prefab":"Prefabs/Props/Shooter","name":"Gun","set":{".:BulletMan":{"bulletTemplate":"Gun/Muzzle"}}})",
         "object 'Gun': component BulletMan: field 'bulletTemplate': has no Bullet component"},
    };
    // Exactly one error is allowed per case, so a bad field must not set off follow-up messages.
    // The texts are searched for within the message, as it also carries the file name.
    for (const Case& c : cases) {
        auto errors = LoadErrors(c.object, dir);
        ASSERT_EQ(errors.size(), 1u) << c.expected << (errors.empty() ? "" : "\n" + errors.front());
        EXPECT_NE(errors[0].find("WLevel/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
    // The same pieces in a good brick load.
    testsupport::WriteFile(dir.File("WLevel/Good.json"),
                           R"({"kind":"level","root":{"name":"Good","children":[{"name":"Brick","components":[{"type":"BrokenBrick","priceList":["Brick/P0","Brick/P1","Brick/P2","Brick/P3"]}],"children":[)" +
                               pieces(4) + "]}]}}");
    std::vector<std::string> errors;
    EXPECT_NE(Resources::LoadAsset("WLevel/Good", errors), nullptr) << (errors.empty() ? "" : errors.front());
}
