// The warp pipe, the question box and the pan in a fixture level played through the real game.
#include "actors/FollowCamera.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics2D.h"
#include "scripting/Pipes.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
class Pipes : public PropLevel {
protected:
    void SetUp() override { Play("pipes"); }
};
}  // namespace

TEST_F(Pipes, TheUnitEntersOnlyFromAboveAndWithinFourTenthsOfTheCentre) {
    auto* pipe = Get<TriggerPipe>("Pipe");
    ASSERT_NE(pipe, nullptr);
    struct Case {
        float x, y;
        bool enters;
    } cases[] = {
        {0.41f, 1.5f, false},  // standing on the pipe 0.41 off its centre
        {-0.41f, 1.5f, false},
        {-1.3f, 0.5f, false},  // beside it on the floor, pivot below the pipe's top
        {0.4f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PlaceUnit(c.x, c.y);
        Frames(10);
        EXPECT_EQ(pipe->isTransfering, c.enters);
        EXPECT_EQ(Unit()->CanControl(), !c.enters);
    }
}

TEST_F(Pipes, APipeTakesTheUnitToItsExitInTwoSecondsAndGivesItBack) {
    auto* pipe = Get<TriggerPipe>("Pipe");
    GameObject* out = Obj("Pipe/Exit/Out");
    ASSERT_NE(out, nullptr);
    PlaceUnit(0, 1.5f);
    ASSERT_TRUE(RunUntil([pipe] { return pipe->isTransfering; }, 10));
    EXPECT_FALSE(Unit()->CanControl());
    EXPECT_EQ(Unit()->Rig()->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(Unit()->C2D()->enabled());
    float y0 = UnitPos().y;
    Frames(28);  // going down 1.5 in 1 s (30 frames, the first is the entry frame)
    EXPECT_NEAR(UnitPos().y, y0 - 1.45f, 0.06f);
    EXPECT_NEAR(UnitPos().x, 0, 1e-4);
    Frames(1);  // now at the exit, a child of it, the camera snapped there
    EXPECT_EQ(Unit()->transform()->parent(), out->transform());
    EXPECT_NEAR(UnitPos().x, 12, 1e-4);
    EXPECT_NEAR(FollowCamera::GetCamera()->transform()->position().x, 12, 0.5f);
    ASSERT_TRUE(RunUntil([pipe] { return !pipe->isTransfering; }, 32));
    // The exit marker is turned over: the unit rose 1.5 out of the exit pipe.
    EXPECT_NEAR(UnitPos().y, out->transform()->position().y + 1.5f, 1e-3);
    EXPECT_EQ(Unit()->transform()->parent(), nullptr);
    EXPECT_TRUE(Unit()->CanControl());
    EXPECT_EQ(Unit()->Rig()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(Unit()->C2D()->enabled());
    EXPECT_EQ(Unit()->AimSpeed(), 0);
    // It lands on the exit pipe and can go down that one no more (it has no TriggerPipe).
    Frames(20);
    EXPECT_NEAR(UnitPos().y, 1.5f, 0.05f);
    EXPECT_FALSE(pipe->isTransfering);
    // The entry pipe works again.
    pipe->OnTrigger();
    EXPECT_TRUE(pipe->isTransfering);
}

TEST_F(Pipes, AQuestionBoxCountsHeadButtsFromBelowAndReleasesOnTheThird) {
    auto* box = Get<TriggerQuestionBox>("QuestionBox");
    ASSERT_NE(box, nullptr);
    GameObject* star = Obj("QuestionBox/Star");
    // Landing on it from above does not count.
    PlaceUnit(-6, 4.5f);
    Frames(20);
    EXPECT_EQ(box->curTriggerCount, 0);
    PlaceUnit(-6, 0.5f);
    Frames(5);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        Unit()->Jump();
        ASSERT_TRUE(RunUntil([&] { return box->curTriggerCount == hit; }, 20));
        EXPECT_EQ(box->isTriggered, hit == 3);
        EXPECT_EQ(Obj("QuestionBox/Mark")->activeSelf(), hit < 3);
        EXPECT_EQ(star->activeSelf(), hit == 3);
        Frames(30);  // down on the floor again
    }
    // The star rose to local y 0.9 in 1 s; a fourth head-butt changes nothing.
    EXPECT_NEAR(star->transform()->localPosition().y, 0.9f, 1e-4);
    Unit()->Jump();
    Frames(30);
    EXPECT_EQ(box->curTriggerCount, 3);
}

TEST_F(Pipes, AQuestionBoxReleasesEachContentItsWay) {
    auto* box = Get<TriggerQuestionBox>("QuestionBox");
    struct Case {
        QuestionBoxState state;
        const char* content;
        float y;
    } cases[] = {
        {QuestionBoxState::Coin, "Coin", 0.9f},
        {QuestionBoxState::Spine, "Spine", -0.75f},
        {QuestionBoxState::Mushroom, "Mushroom", 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        Frames(1);
        box = Get<TriggerQuestionBox>("QuestionBox");
        box->boxState = c.state;
        box->needTriggerCount = 0;
        box->delayTime = 0.5f;
        box->Hit();
        EXPECT_FALSE(box->isTriggered);  // released 0.5 s later
        Frames(16);
        EXPECT_TRUE(box->isTriggered);
        Frames(30);
        GameObject* g = Obj(std::string("QuestionBox/") + c.content);
        EXPECT_TRUE(g->activeSelf());
        EXPECT_NEAR(g->transform()->localPosition().y, c.y, 1e-4);
    }
    box->boxState = QuestionBoxState::HideObject;
    box->hideObject = Obj("Pan");
    box->isTriggered = false;
    box->Release();
    EXPECT_FALSE(Obj("Pan")->activeSelf());
}

TEST_F(Pipes, APanDefeatsEvenAnInvincibleUnitButNotOneInGrass) {
    struct Case {
        bool grass, super, lost;
    } cases[] = {{true, false, false}, {true, true, false}, {false, true, true}};
    for (const Case& c : cases) {
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        Frames(1);
        Unit()->SetInGrass(c.grass);
        Unit()->SetSuperState(c.super);
        log.clear();
        PlaceUnit(19, 0.5f);
        Frames(5);
        EXPECT_EQ(Lost(), c.lost) << c.grass << c.super;
        EXPECT_TRUE(Logged("Unit")) << "the pan logs what touches it";
    }
}
