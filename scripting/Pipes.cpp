/*
 * Runs three gadgets that react when an object with a given name touches them. The pipe moves the
 * unit in two chained tweens, with its control, body and collider out of play until the second
 * ends, and isTransfering bars another transfer meanwhile. The question box counts hits from
 * below, then releases one content chosen by boxState, at once or after a delay. The pan invokes
 * its fail event unless the player's unit is in grass. Collision and trigger callbacks lead to the
 * same test in each gadget, so solid and trigger colliders behave alike.
 */
#include "scripting/Pipes.h"

#include <cmath>

#include "actors/FollowCamera.h"
#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "scripting/Check.h"
#include "game/GameCtrl.h"

using eng::Vec3;

// ---------------------------------------------------------------- TriggerPipe

void TriggerPipe::OnCollisionEnter2D(const eng::Collision2D& c) { Test(c.gameObject); }
// Staying counts as well as entering, so a unit that lands near the edge and then walks to the
// middle is still taken.
void TriggerPipe::OnCollisionStay2D(const eng::Collision2D& c) { Test(c.gameObject); }
void TriggerPipe::OnTriggerEnter2D(eng::Collider2D* other) { Test(other->gameObject()); }
void TriggerPipe::OnTriggerStay2D(eng::Collider2D* other) { Test(other->gameObject()); }

void TriggerPipe::Test(eng::GameObject* other) {
    if (!other || other->name() != targetName || isTransfering) return;
    Vec3 o = other->transform()->position(), p = transform()->position();
    // The unit must be higher than the pipe and close to its middle: with the pipe at x 3 and the
    // default 0.4, a unit at 3.3 is taken and one at 3.5 is not. Equal heights do not pass.
    if (o.y <= p.y || std::fabs(o.x - p.x) > posXMaxSubAbs) return;
    Transfer(other);
}

// Takes whatever PlayerUnit returns, so targetName plays no part here.
void TriggerPipe::OnTrigger() {
    if (isTransfering) return;
    UnitMovement* u = gadgets::PlayerUnit();
    if (!u) {
        scripting::Fault(this, "OnTrigger", "there is no player unit");
        return;
    }
    Transfer(u->gameObject());
}

namespace {
// The unit leaves the physics while it travels through the pipe, and comes back at the end.
void SetTravelling(eng::GameObject* unit, bool travelling) {
    auto* move = unit->GetComponent<BaseMovement>();
    if (move) move->SetCanControl(!travelling);
    // Prefers the body that BaseMovement gives. It returns to play as Dynamic, whatever its type
    // was before.
    if (auto* rig = move ? move->Rig() : unit->GetComponent<eng::Rigidbody2D>())
        rig->SetBodyType(travelling ? eng::RigidbodyType2D::Static : eng::RigidbodyType2D::Dynamic);
    if (auto* box = move ? move->C2D() : unit->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(!travelling);
}
}  // namespace

void TriggerPipe::Transfer(eng::GameObject* unit) {
    isTransfering = true;
    SetTravelling(unit, true);
    // The callbacks run later, when the unit may be gone, so they keep a Ref and look it up again
    // instead of holding the pointer.
    eng::Ref<eng::GameObject> ref = unit;
    eng::Transform* t = unit->transform();
    eng::Tweens::MoveLocalY(t, t->position().y + movePosY, 1.0f).SetOwner(this).OnComplete([this, ref] {
        eng::GameObject* u = ref.get();
        eng::GameObject* exit = transferTsf.get();
        // The exit is first needed here, after the way down. If it is missing, the unit gets its
        // physics back where it is and the pipe is free for another try.
        if (!u || !exit) {
            if (!exit) scripting::Fault(this, "Transfer", "transferTsf is not set", "transfer ended");
            if (u) SetTravelling(u, false);
            isTransfering = false;
            return;
        }
        eng::Transform* ut = u->transform();
        ut->SetPosition(exit->transform()->position());
        // Attached to the exit so that the second move runs along the exit's own y axis: with an
        // unscaled exit turned upside down, movePosY -1.5 lifts the unit by 1.5.
        ut->SetParent(exit->transform(), true);
        if (FollowCamera* cam = FollowCamera::Get()) cam->ForceToTarget();
        eng::Tweens::MoveLocalY(ut, ut->localPosition().y + movePosY, 1.0f).SetOwner(this).OnComplete([this, ref] {
            // Cleared before the unit is looked up, so a unit lost on the way does not leave the
            // pipe locked.
            isTransfering = false;
            eng::GameObject* u2 = ref.get();
            if (!u2) return;
            SetTravelling(u2, false);
            u2->transform()->SetParent(nullptr, true);
            if (auto* move = u2->GetComponent<BaseMovement>()) move->SetAimSpeed(0);
        });
    });
}

// ---------------------------------------------------------------- TriggerQuestionBox

void TriggerQuestionBox::Start() { curTriggerCount = 0; }

void TriggerQuestionBox::OnCollisionEnter2D(const eng::Collision2D& c) { Test(c.gameObject); }
void TriggerQuestionBox::OnTriggerEnter2D(eng::Collider2D* other) { Test(other->gameObject()); }

void TriggerQuestionBox::Test(eng::GameObject* other) {
    if (!other || other->name() != targetName) return;
    // Compares the two positions, not the contact: with the box at y 3, a unit at 2 counts and one
    // at 3 or higher does not.
    if (other->transform()->position().y < transform()->position().y) Hit();
}

void TriggerQuestionBox::Hit() {
    if (isTriggered) return;
    ++curTriggerCount;
    // With needTriggerCount 3 the first two hits only count and the third releases; with the
    // default 0, or with 1, the first hit does. During a delay more hits can schedule further
    // releases.
    if (curTriggerCount < needTriggerCount) return;
    if (delayTime <= 0) Release();
    else Invoke("Release", delayTime, [this] { Release(); });
}

void TriggerQuestionBox::Release() {
    if (isTriggered) return;  // a later scheduled release finds the box already open
    isTriggered = true;
    if (eng::GameObject* q = questionMarkObj.get()) q->SetActive(false);
    // Switches the content on and returns it, or reports the empty field and returns null so the
    // caller skips its tween. The box is already marked as used by then.
    auto show = [this](const eng::Ref<eng::GameObject>& r, const char* field) -> eng::GameObject* {
        eng::GameObject* g = r.get();
        if (!g) {
            scripting::Fault(this, "Release", std::string(field) + " is not set");
            return nullptr;
        }
        g->SetActive(true);
        return g;
    };
    switch (boxState) {
        case QuestionBoxState::SuperStar:
            // The 0.9 is a local height to reach, not a distance to add.
            if (eng::GameObject* g = show(superStarObj, "superStarObj")) eng::Tweens::MoveLocalY(g->transform(), 0.9f, 1.0f);
            break;
        case QuestionBoxState::Spine:
            if (eng::GameObject* g = show(spineRootObj, "spineRootObj")) {
                eng::Tweens::MoveLocalY(g->transform(), -0.75f, 0.15f);
                gadgets::PlaySound(SoundType::SpineOut);
            }
            break;
        case QuestionBoxState::Mushroom: show(mushRoomObj, "mushRoomObj"); break;
        case QuestionBoxState::HideObject:
            // An unset hideObject is accepted silently, which matches Validate asking for nothing
            // in this state.
            if (eng::GameObject* g = hideObject.get()) g->SetActive(false);
            break;
        case QuestionBoxState::TriggerEvent: {
            // Must live until Invoke returns, so that an end caused by a listener is put down to
            // this box.
            EndCauseScope cause(this);
            m_voidEvent.Invoke();
            break;
        }
        case QuestionBoxState::Coin:
            if (eng::GameObject* g = show(coinObj, "coinObj")) eng::Tweens::MoveLocalY(g->transform(), 0.9f, 1.0f);
            break;
    }
}

// ---------------------------------------------------------------- TriggerPan

void TriggerPan::OnCollisionEnter2D(const eng::Collision2D& c) { Touch(c.gameObject); }
void TriggerPan::OnTriggerEnter2D(eng::Collider2D* other) { Touch(other->gameObject()); }

void TriggerPan::Touch(eng::GameObject* other) {
    if (!other) return;
    eng::Log::Error(other->name(), false);
    if (other->name() != targetName && other->name() != targetName2) return;
    UnitMovement* u = gadgets::PlayerUnit();
    // Grass is read from the player's unit, not from the touching object; with no player unit the
    // event still goes out.
    if (u && u->inGrass) return;
    EndCauseScope cause(this);
    m_FailEvent.Invoke();
}

// ---------------------------------------------------------------- load-time checks

void TriggerPipe::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("transferTsf", transferTsf); }

void TriggerQuestionBox::Validate(eng::LoadContext& ctx) const {
    // Only the content the box releases must be there.
    scripting::Checker check(ctx);
    switch (boxState) {
        case QuestionBoxState::SuperStar: check.Required("superStarObj", superStarObj); break;
        case QuestionBoxState::Spine: check.Required("spineRootObj", spineRootObj); break;
        case QuestionBoxState::Mushroom: check.Required("mushRoomObj", mushRoomObj); break;
        case QuestionBoxState::Coin: check.Required("coinObj", coinObj); break;
        case QuestionBoxState::HideObject:
        case QuestionBoxState::TriggerEvent: break;
    }
}

TARVO_REGISTER(RegisterPipes) {
    // These numbers repeat the enumerator values in the header; change both together.
    eng::RegisterEnum<QuestionBoxState>("QuestionBoxState", {{"SuperStar", 0}, {"Spine", 1}, {"Mushroom", 2},
                                                             {"HideObject", 3}, {"TriggerEvent", 4}, {"Coin", 5}});
    eng::TypeBuilder<TriggerPipe>("TriggerPipe")
        .Doc("A warp pipe: the unit standing on it goes down, comes out at transferTsf along its y axis.")
        .Field("targetName", &TriggerPipe::targetName)
        .Field("transferTsf", &TriggerPipe::transferTsf)
        .Field("movePosY", &TriggerPipe::movePosY)
        .Field("posXMaxSubAbs", &TriggerPipe::posXMaxSubAbs)
        .Field("isTransfering", &TriggerPipe::isTransfering)
        .Method<&TriggerPipe::OnTrigger>("OnTrigger");
    eng::TypeBuilder<TriggerQuestionBox>("TriggerQuestionBox")
        .Doc("A question box: head-butts from below count; at needTriggerCount it releases its content once.")
        .Field("delayTime", &TriggerQuestionBox::delayTime)
        .Field("targetName", &TriggerQuestionBox::targetName)
        .Field("boxState", &TriggerQuestionBox::boxState)
        .Field("questionMarkObj", &TriggerQuestionBox::questionMarkObj)
        .Field("isTriggered", &TriggerQuestionBox::isTriggered)
        .Field("curTriggerCount", &TriggerQuestionBox::curTriggerCount)
        .Field("needTriggerCount", &TriggerQuestionBox::needTriggerCount)
        .Field("superStarObj", &TriggerQuestionBox::superStarObj)
        .Field("spineRootObj", &TriggerQuestionBox::spineRootObj)
        .Field("mushRoomObj", &TriggerQuestionBox::mushRoomObj)
        .Field("coinObj", &TriggerQuestionBox::coinObj)
        .Field("hideObject", &TriggerQuestionBox::hideObject)
        .Field("m_voidEvent", &TriggerQuestionBox::m_voidEvent);
    eng::TypeBuilder<TriggerPan>("TriggerPan")
        .Doc("A pan: defeats the unit on touch unless it hides in grass; logs every object it touches.")
        .Field("m_FailEvent", &TriggerPan::m_FailEvent)
        .Field("targetName", &TriggerPan::targetName)
        .Field("targetName2", &TriggerPan::targetName2);
}
