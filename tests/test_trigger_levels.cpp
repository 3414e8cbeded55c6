// Small fixture levels run through the real frame loop and physics: triggers, conditions and events
// working together as a level file wires them.
#include "engine/input/Input.h"
#include "engine/input/StagePointer.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"
#include "TestSupport.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Drives a body sideways at a fixed speed, like the unit running.
class Walker : public Component {
public:
    float speedX = 0;
    // The sideways speed is set again in every fixed step, so contacts cannot slow the unit for
    // long. The vertical part is passed through, which leaves falling to gravity. Without a
    // Rigidbody2D nothing happens.
    void FixedUpdate() override {
        if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetVelocity({speedX, rb->velocity().y});
    }
};

class FixtureLevel : public ::testing::Test {
protected:
    World w;
    // Physics settings are shared by all worlds in the process, so a gravity changed by one test
    // would otherwise carry over into the next.
    ~FixtureLevel() override { Physics2D::ResetSettings(); }

    GameObject* Load(const std::string& name) {
        std::string text = testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/scripting/" + name + ".json");
        std::vector<std::string> errors;
        GameObject* root = LoadLevelText(text, errors, "fixtures/scripting/" + name + ".json");
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded here and nullptr goes back, so the caller has to stop the test itself.
        EXPECT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
        return root;
    }
    // Looks a path up below the level's root and returns nullptr when nothing is found there.
    GameObject* At(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The player's unit as the scene has it: a dynamic box named "Unit".
    GameObject* MakeUnit(Vec3 pos, float speedX = 0) {
        GameObject* u = w.CreateObject("Unit");
        u->transform()->SetPosition(pos);
        auto* rb = u->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        // The half size of 0.4 enters into the positions and contact times worked out in the
        // tests.
        u->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        // The walker is added even at speed 0, where it holds the unit still sideways while it
        // falls.
        u->AddComponent<Walker>()->speedX = speedX;
        return u;
    }
};

TEST_F(FixtureLevel, BlockDropsWhenTheUnitPassesUnderIt) {
    GameObject* root = Load("block_drop");
    ASSERT_NE(root, nullptr);
    GameObject* block = At(root, "Block");
    MakeUnit({0, 0.4f}, 3);
    RunUntil(w, 1);
    EXPECT_FLOAT_EQ(block->transform()->position().y, 2.6f);  // hangs while the unit approaches
    // The sensor edge is met at x 4.35, which at speed 3 takes 1.45 s, so the contact lies between
    // the checks at 1 s and 1.6 s.
    RunUntil(w, 1.6);  // the unit reaches the sensor at x 5 - 0.25 - 0.4
    EXPECT_EQ(At(root, "Sensor")->GetComponent<TriggerCollision>()->triggerCount, 1);
    RunUntil(w, 3);
    EXPECT_LT(block->transform()->position().y, 1.5f);  // fell (and, once the unit has passed, lies on the road)
    EXPECT_FALSE(block->GetComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(FixtureLevel, CounterOpensThePathAfterThreeTouches) {
    LogCapture log;
    GameObject* root = Load("counter_path");
    ASSERT_NE(root, nullptr);
    GameObject* wall = At(root, "Wall");
    GameObject* unit = MakeUnit({0, 1.5f});
    for (int touch = 1; touch <= 3; ++touch) {
        RunUntil(w, w.time() + 1);  // falls onto the plate and rests there
        EXPECT_EQ(wall->activeSelf(), touch < 3) << "after touch " << touch;
        unit->transform()->SetPosition({0, 1.5f, 0});  // lifted off for the next touch
        // Moving the object does not stop it, so the speed is cleared too and each fall starts
        // from rest.
        unit->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    }
    RunUntil(w, w.time() + 1);
    EXPECT_FALSE(wall->activeSelf());
    // The unit was lifted once more after the third touch, so the last run adds a fourth. The
    // counter goes on past its goal and the wall stays off.
    EXPECT_EQ(At(root, "Counter")->GetComponent<TriggerCounter>()->curCount, 4);
}

// Overlap kinds: a trigger collider and the unit passing through it from the left.
TEST_F(FixtureLevel, OverlapKindsCompareSidesAndEnds) {
    // Without gravity the unit keeps its height of -0.2, so it is still below the zone's pivot on
    // entry and the bottom kind fires, not the top kind.
    Physics2D::SetGravity({0, 0});
    GameObject* zone = w.CreateObject("Zone");
    zone->transform()->SetPosition({3, 0, 0});
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* enter = zone->AddComponent<TriggerCollision>();
    auto* exit = zone->AddComponent<TriggerCollisionExit>();
    auto* left = zone->AddComponent<TriggerCollisionLeft>();
    auto* right = zone->AddComponent<TriggerCollisionRight>();
    auto* top = zone->AddComponent<TriggerCollisionTop>();
    auto* bottom = zone->AddComponent<TriggerCollisionBottom>();
    LogCapture log;
    MakeUnit({0, -0.2f}, 4);  // a little lower than the zone's pivot; enters at t 0.53, leaves at t 0.98
    // The unit's front edge has 2.1 to go to the zone's edge at 2.5, which takes 0.525 s at speed
    // 4. At 0.75 s it is at x 3, fully inside, so enter has fired and exit has not.
    RunUntil(w, 0.75);
    EXPECT_EQ(enter->triggerCount, 1);
    EXPECT_EQ(left->triggerCount, 1);
    EXPECT_EQ(right->triggerCount, 0);
    EXPECT_EQ(bottom->triggerCount, 1);
    EXPECT_EQ(top->triggerCount, 0);
    EXPECT_EQ(exit->triggerCount, 0);
    // The unit's back edge clears the zone at x 3.9, after 0.975 s, so the exit has happened well
    // before this time.
    RunUntil(w, 1.5);
    EXPECT_EQ(exit->triggerCount, 1);
    EXPECT_EQ(enter->triggerCount, 1);
}

TEST(SolidContacts, HeadButtFromBelowFiresTheBottomTriggerOfASolidBlock) {
    struct Case {
        const char* what;
        Vec3 start;
        Vec2 velocity;
        int fires;
    };
    const Case cases[] = {
        {"jump into it from below", {0, 0, 0}, {0, 8}, 1},
        {"land on it", {0, 4, 0}, {0, -2}, 0},
        {"run into its side", {-3, 2, 0}, {6, 0}, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        World world;
        LogCapture log;
        GameObject* block = world.CreateObject("Block");
        block->transform()->SetPosition({0, 2, 0});
        block->AddComponent<BoxCollider2D>();
        auto* bottom = block->AddComponent<TriggerCollisionBottom>();
        GameObject* unit = world.CreateObject("Unit");
        unit->transform()->SetPosition(cs.start);
        auto* rb = unit->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        // Only the landing case gets gravity. The other two keep a straight path, so the jump
        // meets the underside and the run meets the side.
        rb->SetGravityScale(cs.velocity.y < 0 ? 1 : 0);
        unit->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        rb->SetVelocity(cs.velocity);
        RunUntil(world, 1.5);
        EXPECT_EQ(bottom->triggerCount, cs.fires);
        // The unit may touch the block more than once in 1.5 s, so only a lower bound is certain.
        EXPECT_GE(log.ErrorsContaining("TriggerCollisionBottom: Unit"), 1);  // every contact is logged
        // There is no fixture here to restore the shared physics settings, so each case does it
        // itself.
        Physics2D::ResetSettings();
    }
}

TEST_F(FixtureLevel, PressOnAStageObjectFiresItsPointerTriggers) {
    GameObject* cloud = w.CreateObject("Cloud");
    cloud->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    auto* down = cloud->AddComponent<TriggerOnMouseDown>();
    auto* up = cloud->AddComponent<TriggerOnMouseUp>();
    auto* press = cloud->AddComponent<TriggerOnMousePress>();
    int presses = 0;
    Listen(press->m_PressEvent, [&] { ++presses; });
    w.Frame();
    const Vec2 centre{float(Services::Get().screenWidth) / 2, float(Services::Get().screenHeight) / 2};
    // Confirms that the screen centre really hits the cloud. If it did not, the checks below would
    // fail for a reason unrelated to the triggers.
    ASSERT_EQ(StagePointerInput::PickAt(centre), cloud);
    // The pointer event is queued before the frame that handles it, and EndFrame closes the input
    // of that frame before the next one begins.
    Input::Pointer({Input::kMouse, PointerPhase::Down, centre});
    w.Frame();
    Input::EndFrame();
    EXPECT_EQ(down->triggerCount, 1);
    EXPECT_EQ(up->triggerCount, 0);
    EXPECT_TRUE(press->isPress);
    // A second frame with the button held gives the press event another chance to run, hence the
    // expected minimum of 2.
    w.Frame();
    Input::EndFrame();
    Input::Pointer({Input::kMouse, PointerPhase::Up, centre});
    w.Frame();
    Input::EndFrame();
    EXPECT_EQ(up->triggerCount, 1);
    EXPECT_FALSE(press->isPress);
    EXPECT_GE(presses, 2);
    // Input state is static and outlives this world, so it is cleared for the tests that follow.
    Input::Reset();
}

}  // namespace
