// Events and conditions that act on 2D bodies and colliders.
#include "engine/physics/Physics2D.h"
#include "scripting/Conditions.h"
#include "scripting/FlowEvents.h"
#include "scripting/LookEvents.h"
#include "scripting/MoveEvents.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Gravity is a static setting of Physics2D and would leak into later tests, so the destructor puts
// the settings back. That also happens when a failed ASSERT leaves the test body early.
class PhysicsEvents : public ::testing::Test {
protected:
    World w;
    LogCapture log;
    ~PhysicsEvents() override { Physics2D::ResetSettings(); }
    GameObject* Body(const std::string& name, Vec3 pos = {}) {
        GameObject* g = w.CreateObject(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>();
        return g;
    }
};

TEST_F(PhysicsEvents, AddForcePushesTheOwnBodyForOneStep) {
    // With gravity off, and only x checked, the pushed velocity comes from the event alone.
    Physics2D::SetGravity({0, 0});
    GameObject* g = Body("Ball");
    g->GetComponent<Rigidbody2D>()->SetMass(2);
    auto* f = g->AddComponent<EventAddForce>();
    f->force = {100, 0};
    // The frame lets the event start before it is used; it works on the body of its own object,
    // which is not assigned here.
    w.Frame();
    f->AddForce();
    RunUntil(w, 0.5);
    // Force over mass times one physics step gives 100 / 2 * 0.02 = 1. A force that kept acting
    // for the whole half second would give about 25 instead.
    EXPECT_NEAR(g->GetComponent<Rigidbody2D>()->velocity().x, 100.0f / 2 * 0.02f, 1e-4);
}

TEST_F(PhysicsEvents, SetRigidbodyOperations) {
    GameObject* rock = Body("Rock");
    auto* rb = rock->GetComponent<Rigidbody2D>();
    auto* e = w.CreateObject("Ctl")->AddComponent<EventSetRigidbody>();
    e->m_body = rb;
    e->velocityV2 = {0, -10};
    w.Frame();
    e->SetIsKinematic(true);
    EXPECT_TRUE(rb->isKinematic());
    e->SetIsKinematic(false);
    EXPECT_FALSE(rb->isKinematic());
    // The rotation lock is set first so that the FreezePosX call below has something to replace.
    e->FreezeRotation(true);
    EXPECT_TRUE(rb->freezeRotation());
    e->FreezePosX();  // exactly one lock: the rotation lock goes
    EXPECT_EQ(rb->constraints(), int(kFreezePositionX));
    e->SetVelocity();
    // No frame runs between the call and the check, so gravity has had no chance to change the
    // value.
    EXPECT_EQ(rb->velocity(), (Vec2{0, -10}));
    EXPECT_TRUE(log.errors.empty());

    // With the body gone, each call must log one error and return without touching a body. The
    // size is asserted because errors[0] is read next.
    e->m_body = nullptr;
    e->SetIsKinematic(true);
    e->SetVelocity();
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("rigid body m_body is missing"), std::string::npos);
}

TEST_F(PhysicsEvents, FireObjectShootsACopyFromTheStartPoint) {
    Physics2D::SetGravity({0, 0});
    GameObject* bullet = Body("Ball");
    // The bullet is an inactive template. Fire has to switch on the copy, while the template stays
    // off, as the last check of this test confirms.
    bullet->SetActive(false);
    GameObject* muzzle = w.CreateObject("Muzzle");
    muzzle->transform()->SetPosition({3, 4, 0});
    auto* gun = w.CreateObject("Gun")->AddComponent<EventFireObject>();
    gun->bulletObject = bullet;
    gun->startPoint = muzzle;
    gun->addForce = {-50, 0};
    w.Frame();
    gun->Fire();
    // The copy becomes a child of the start point, which is how the test finds it. The ASSERT
    // guards the GetChild(0) that follows.
    ASSERT_EQ(muzzle->transform()->childCount(), 1u);
    GameObject* shot = muzzle->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_EQ(shot->transform()->position(), (Vec3{3, 4, 0}));
    RunUntil(w, 0.5);
    // The body keeps its default mass, so one step of the force gives -50 * 0.02 = -1.
    EXPECT_NEAR(shot->GetComponent<Rigidbody2D>()->velocity().x, -50 * 0.02f, 1e-4);
    EXPECT_FALSE(bullet->activeSelf());
}

// The condition reads the collider of its own object, and the switch points at the same one, so
// each SetCollider call must show up in the next VerifyCondition.
TEST_F(PhysicsEvents, ColliderConditionAndSwitchFollowTheCollider) {
    GameObject* floor = w.CreateObject("Floor");
    auto* box = floor->AddComponent<BoxCollider2D>();
    auto* cond = floor->AddComponent<ConditionColliderEnable>();
    auto* sw = w.CreateObject("Switch")->AddComponent<EventSetCollider>();
    sw->mCollider = box;
    EXPECT_FALSE(cond->VerifyCondition());  // not started yet: no collider taken
    EXPECT_EQ(log.ErrorsContaining("c2d (taken when the condition starts) is not set"), 1);
    w.Frame();
    EXPECT_TRUE(cond->VerifyCondition());
    sw->SetCollider(false);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(cond->VerifyCondition());
    sw->SetCollider(true);
    EXPECT_TRUE(cond->VerifyCondition());
    sw->mCollider = nullptr;
    sw->SetCollider(false);
    // The log already holds the error from the early VerifyCondition, so the newest entry is read
    // instead of the first.
    EXPECT_EQ(log.errors.back(), "mCollider is null");
}

// This runs without the fixture because load errors arrive in the vector passed to LoadLevelText,
// not in the captured log. Ball has a collider but no rigid body, and Gun has neither, so each of
// the five event and condition components on Gun breaks one rule. The start point of
// EventFireObject is valid, so only its bulletObject is reported.
TEST(PhysicsEventValidation, BodiesAndCollidersTheEventsNeedAreLoadErrors) {
    World w;
    const std::string level = R"({"kind": "level", "root": {"name": "Level_P", "children": [
        {"name": "Ball", "components": [{"type": "BoxCollider2D"}]},
        {"name": "Gun", "components": [{"type": "EventFireObject", "bulletObject": "Ball", "startPoint": "Gun"},
                                       {"type": "EventAddForce", "force": [1, 0]},
                                       {"type": "ConditionColliderEnable"},
                                       {"type": "EventSetCollider"},
                                       {"type": "EventSetRigidbody"}]}]}})";
    std::vector<std::string> errors;
    EXPECT_EQ(LoadLevelText(level, errors, "WLevel/Level_P.json"), nullptr);
    const std::vector<std::string> want = {
        "component EventFireObject: field 'bulletObject': has no 2D rigid body",
        "component EventAddForce: field 'mBody': the object has no 2D rigid body",
        "component ConditionColliderEnable: field 'c2d': the object has no 2D collider",
        "component EventSetCollider: field 'mCollider': is not set",
        "component EventSetRigidbody: field 'm_body': is not set",
    };
    ASSERT_EQ(errors.size(), want.size());
    // Each message is searched for its main part, so the path and object prefix are not checked,
    // but the order is. The size assert above keeps errors[i] in range.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NE(errors[i].find(want[i]), std::string::npos) << errors[i];
}

}  // namespace
