/*
 * Passes requests on to the player's unit and the in-game panel's buttons, and registers the
 * component types by name. Most operations fetch the unit afresh through Unit, so they act on
 * whichever one is current and report a fault when there is none. EventSetUnitControl and
 * EventSuccessAnimation instead hold on to the references they found first. EventJumpCount listens
 * to the jump button from Start until its limit or OnDestroy. The show and hide operations for
 * buttons all go through ShowControl.
 */
#include "scripting/UnitEvents.h"

#include "actors/ControlButtons.h"
#include "actors/UnitAnimation.h"
#include "actors/UnitMovement.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/GameLevel.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"

using namespace eng;

namespace {
// The current unit, or nullptr after one line naming the operation.
UnitMovement* Unit(const Component* who, const char* op) {
    UnitMovement* u = scripting::CurUnit();
    if (!u) scripting::Fault(who, op, "there is no player unit");
    return u;
}
}  // namespace

void EventUnitCtrl::Move(int move) {
    // The number is passed on unclamped, so -1 becomes -1.0 and 2 would arrive as 2.0.
    if (UnitMovement* u = Unit(this, "Move")) u->Move(float(move));
}

void EventUnitCtrl::Jump() {
    if (UnitMovement* u = Unit(this, "Jump")) u->Jump();
}

void EventChangeMoveDirection::ChangeDirection(int dir) {
    if (UnitMovement* u = Unit(this, "ChangeDirection")) u->Move(float(dir));
}

void EventAutoJump::Start() {
    if (jumpOnStart) AutoJump();
}

// isJump tells whether the repeat is running. A second call while it is set returns at once, so
// two timers never make the unit try at double rate.
void EventAutoJump::AutoJump() {
    if (isJump) return;
    // The delay of 0 puts the first try at the start, with later ones at about 0.3 s, 0.6 s and so
    // on.
    InvokeRepeating("Jump", 0, 0.3, [this] { Jump(); });
    isJump = true;
}

// Also reached from OnDisable, where often no repeat is running; the flag makes that call
// harmless. CancelInvoke takes no name, so a further timed call added to this class would be
// cancelled here too. Clearing isJump lets AutoJump start again.
void EventAutoJump::StopJump() {
    if (!isJump) return;
    CancelInvoke();
    isJump = false;
}

// One tick of the repeat, also callable by itself. A tick without a unit reports a fault but
// leaves the repeat running, so jumping resumes once there is a unit again.
void EventAutoJump::Jump() {
    if (UnitMovement* u = Unit(this, "Jump")) u->Jump();
}

void EventJumpHight::JumpHight() {
    if (UnitMovement* u = Unit(this, "JumpHight")) u->Jump(jumpSpeed);
}

void EventJumpHight::ForceJumpHight() {
    if (UnitMovement* u = Unit(this, "ForceJumpHight")) u->ForceJump(jumpSpeed);
}

// A movent that is already set wins over the current unit, so later calls keep acting on the same
// controller even if another unit has become current. Only an empty reference causes a new lookup.
// Returns nullptr when that finds no unit.
BaseMovement* EventSetUnitControl::FindMovement() {
    if (!movent)
        if (UnitMovement* u = scripting::CurUnit()) movent = static_cast<BaseMovement*>(u);
    return movent.get();
}

// Cached in the same way as FindMovement, but nullptr has two meanings here: there is no unit, or
// the unit has no UnitAnimation on itself or below it.
UnitAnimation* EventSetUnitControl::FindAnimation() {
    if (!animation)
        if (UnitMovement* u = scripting::CurUnit()) animation = u->gameObject()->GetComponentInChildren<UnitAnimation>();
    return animation.get();
}

// Applies mEnable to both parts, each with its own lookup. Without a unit only Movment reports it;
// Animation stays silent, so the same cause gives one fault and not two.
void EventSetUnitControl::Start() {
    Movment(mEnable);
    Animation(mEnable);
}

void EventSetUnitControl::Movment(bool enable) {
    if (BaseMovement* m = FindMovement()) m->SetEnabled(enable);
    else scripting::Fault(this, "Movment", "there is no player unit");
}

void EventSetUnitControl::Animation(bool enable) {
    if (UnitAnimation* a = FindAnimation()) a->SetEnabled(enable);  // a unit without one: nothing to do
}

void EventSetSuper::SetSuperState(bool super) {
    if (UnitMovement* u = Unit(this, "SetSuperState")) u->SetSuperState(super);
}

void EventSetInGrass::SetInGrass(bool inGrass) {
    if (UnitMovement* u = Unit(this, "SetInGrass")) u->SetInGrass(inGrass);
}

// The flag belongs to one unit, but the query setting belongs to Physics2D as a whole and so
// affects other ray queries too. It is switched even when there is no unit to take the flag.
void EventSetJumpOnTrigger::SetJumpOnTrigger(bool jump) {
    if (UnitMovement* u = Unit(this, "SetJumpOnTrigger")) u->jumpOnTrigger = jump;
    Physics2D::SetQueriesHitTriggers(jump);
}

void EventSetUnitCanDrag::CanDrag(bool canDrag) {
    UnitMovement* u = Unit(this, "CanDrag");
    if (!u) return;
    if (Component* drag = u->dragObject.get()) drag->SetEnabled(canDrag);  // a unit without one: nothing to do
}

void EventShowBodySprite::ShowBody(bool show) {
    if (UnitMovement* u = Unit(this, "ShowBody")) u->ShowBody(show);
}

void EventShowChili::ShowChili(bool show) {
    if (UnitMovement* u = Unit(this, "ShowChili")) u->ShowChili(show);
}

void EventShowDivingGlass::ShowDivingGlass(bool show) {
    if (UnitMovement* u = Unit(this, "ShowDivingGlass")) u->ShowDivingGlass(show);
}

void EventShowLight2D::ShowLight2D(bool show) {
    if (UnitMovement* u = Unit(this, "ShowLight2D")) u->ShowLight2d(show);
}

void EventShowKey::ShowKey(bool show) { Show(show, colorYellow, int(DoorColor::Yellow), "ShowKey"); }
void EventShowKey::ShowKeyRed(bool show) { Show(show, colorRed, int(DoorColor::Red), "ShowKeyRed"); }
void EventShowKey::ShowKeyBlue(bool show) { Show(show, colorBlue, int(DoorColor::Blue), "ShowKeyBlue"); }

// Common part of the three key operations; op carries the caller's name into the fault text. The
// door colour travels as an int because the header does not declare DoorColor. A unit without a
// key sprite misses only the tint and still gets its keyColor.
void EventShowKey::Show(bool show, Color tint, int doorColor, const char* op) {
    UnitMovement* u = Unit(this, op);
    if (!u) return;
    u->ShowKey(show);
    if (SpriteRenderer* s = u->spriteKey.get()) s->SetColor(tint);
    u->keyColor = DoorColor(doorColor);
}

// Replaces the scale instead of multiplying it, so running it twice gives the same size as running
// it once.
void EventSmallPotion::Small() {
    if (UnitMovement* u = Unit(this, "Small")) u->transform()->SetLocalScale(targetScale);
}

// The two lookups are independent. Without a level targetPos keeps its present value and the unit
// is still taken; without a unit the goal is still updated and unitTsf stays as it was.
void EventSuccessAnimation::Init() {
    if (GameLevel* level = scripting::CurLevel()) targetPos = level->GetTargetPos();
    else scripting::Fault(this, "Init", "no level is loaded", "goal position kept");
    if (UnitMovement* u = Unit(this, "Init")) unitTsf = u->gameObject();
}

void EventSuccessAnimation::Jump() {
    // Init is skipped while unitTsf is set, so a goal and unit taken earlier are used again.
    if (!unitTsf) Init();
    GameObject* unit = unitTsf.get();
    if (!unit) return;  // Init reported it
    // The steps below run later, when this component may be gone. They therefore capture copies of
    // the goal and times, never this.
    const Vec3 goal = targetPos;
    const float rot = rotTime, down = downTime;
    Ref<GameObject> ref(unit);
    // With the default jump of (0, 1, 0) and a goal at (5, 2, 0), the hop ends at (5, 3, 0) and
    // the last step moves down to (5, 2, 0). The default times add up to 0.2 + 0.3 + 1 = 1.5 s.
    // Each step starts in the completion of the one before and reads ref again, so the chain ends
    // quietly if the unit has gone.
    Tweens::Jump(unit->transform(), goal + jump, 1, 1, jiumpTime).OnComplete([ref, goal, rot, down] {
        GameObject* u = ref.get();
        if (!u) return;
        // FastBeyond360 keeps the full circle. Taken the shortest way, 360 degrees is the same
        // angle as 0 and an upright unit would not spin.
        Tweens::Rotate(u->transform(), {0, 0, 360}, rot, RotateMode::FastBeyond360).OnComplete([ref, goal, down] {
            if (GameObject* v = ref.get()) Tweens::Move(v->transform(), goal, down);
        });
    });
}

void EventSetGravityScale::SetGravityScaleD(float scale) {
    if (UnitMovement* u = Unit(this, "SetGravityScaleD")) u->m_GravityScaleD = scale;
}

void EventSetGravityScale::SetGravityScaleU(float scale) {
    if (UnitMovement* u = Unit(this, "SetGravityScaleU")) u->m_GravityScaleU = scale;
}

// Counting begins at 0 here, whatever value curJumpCount was loaded with.
void EventJumpCount::Start() {
    curJumpCount = 0;
    ButtonDown* b = scripting::JumpButton();
    if (!b) {
        scripting::Fault(this, "Start", "the in-game panel has no jump button", "presses are not counted");
        return;
    }
    b->onButtonDown.AddListener(VoidEvent::Listener::Make<&EventJumpCount::JudgeCount>(this));
    // Remembers which button holds the listener, so that JudgeCount and OnDestroy remove it from
    // that one and need not ask the panel again.
    button_ = b;
}

void EventJumpCount::OnDestroy() {
    if (ButtonDown* b = button_.get()) b->onButtonDown.RemoveListener(VoidEvent::Listener::Make<&EventJumpCount::JudgeCount>(this));
}

// Counts presses, whether or not the unit really jumped. With maxJumpCount 3, presses 1 and 2
// return early and the third hides the button. A limit of 0 or less acts like 1, since the count
// is raised before the test.
void EventJumpCount::JudgeCount() {
    ++curJumpCount;
    if (curJumpCount < maxJumpCount) return;
    ButtonDown* b = button_.get();
    if (!b) return;
    // The press that reaches the limit still reaches the button's other listeners.
    b->onButtonDown.RemoveListener(VoidEvent::Listener::Make<&EventJumpCount::JudgeCount>(this));
    b->gameObject()->SetActive(false);
    // With the reference empty, OnDestroy has nothing left to remove, and a later call by name
    // only raises the count.
    button_.Reset();
}

namespace {
// Switches the button's whole game object, not just the component. A missing button is reported
// under the name given in what.
void ShowControl(const Component* who, Component* button, bool show, const char* what, const char* op) {
    if (button) button->gameObject()->SetActive(show);
    else scripting::Fault(who, op, std::string("the in-game panel has no ") + what);
}
}  // namespace

void EventJumpBtnCtrl::ShowJumpBtn() { ShowControl(this, scripting::JumpButton(), true, "jump button", "ShowJumpBtn"); }
void EventJumpBtnCtrl::HideJumpBtn() { ShowControl(this, scripting::JumpButton(), false, "jump button", "HideJumpBtn"); }

// Each button is handled separately, so a missing one gives its own fault and the others are still
// hidden.
void EventHideCtrlBtn::Hide() {
    ShowControl(this, scripting::LeftButton(), false, "left button", "Hide");
    ShowControl(this, scripting::RightButton(), false, "right button", "Hide");
    ShowControl(this, scripting::JumpButton(), false, "jump button", "Hide");
}

void EventHideCtrlBtn::HideJumpBtn() { ShowControl(this, scripting::JumpButton(), false, "jump button", "HideJumpBtn"); }

TARVO_REGISTER(RegisterUnitEvents) {
    TypeBuilder<EventUnitCtrl>("EventUnitCtrl").Method<&EventUnitCtrl::Move>("Move").Method<&EventUnitCtrl::Jump>("Jump");
    TypeBuilder<EventChangeMoveDirection>("EventChangeMoveDirection")
        .Method<&EventChangeMoveDirection::ChangeDirection>("ChangeDirection");
    TypeBuilder<EventAutoJump>("EventAutoJump")
        .Field("jumpOnStart", &EventAutoJump::jumpOnStart)
        .Field("isJump", &EventAutoJump::isJump)
        .Method<&EventAutoJump::AutoJump>("AutoJump")
        .Method<&EventAutoJump::StopJump>("StopJump")
        .Method<&EventAutoJump::Jump>("Jump");
    TypeBuilder<EventJumpHight>("EventJumpHight")
        .Field("jumpSpeed", &EventJumpHight::jumpSpeed)
        .Method<&EventJumpHight::JumpHight>("JumpHight")
        .Method<&EventJumpHight::ForceJumpHight>("ForceJumpHight");
    // Only mEnable is registered as a field; movent and animation are filled by the lookups at run
    // time.
    TypeBuilder<EventSetUnitControl>("EventSetUnitControl")
        .Field("mEnable", &EventSetUnitControl::mEnable)
        .Method<&EventSetUnitControl::Movment>("Movment")
        .Method<&EventSetUnitControl::EnableMovment>("EnableMovment")
        .Method<&EventSetUnitControl::DisableMovement>("DisableMovement")
        .Method<&EventSetUnitControl::Animation>("Animation")
        .Method<&EventSetUnitControl::EnableAnimation>("EnableAnimation")
        .Method<&EventSetUnitControl::DisableAnimation>("DisableAnimation");
    TypeBuilder<EventSetSuper>("EventSetSuper").Method<&EventSetSuper::SetSuperState>("SetSuperState");
    TypeBuilder<EventSetInGrass>("EventSetInGrass").Method<&EventSetInGrass::SetInGrass>("SetInGrass");
    TypeBuilder<EventSetJumpOnTrigger>("EventSetJumpOnTrigger").Method<&EventSetJumpOnTrigger::SetJumpOnTrigger>("SetJumpOnTrigger");
    TypeBuilder<EventSetUnitCanDrag>("EventSetUnitCanDrag").Method<&EventSetUnitCanDrag::CanDrag>("CanDrag");
    TypeBuilder<EventShowBodySprite>("EventShowBodySprite").Method<&EventShowBodySprite::ShowBody>("ShowBody");
    TypeBuilder<EventShowChili>("EventShowChili").Method<&EventShowChili::ShowChili>("ShowChili");
    TypeBuilder<EventShowDivingGlass>("EventShowDivingGlass").Method<&EventShowDivingGlass::ShowDivingGlass>("ShowDivingGlass");
    TypeBuilder<EventShowLight2D>("EventShowLight2D").Method<&EventShowLight2D::ShowLight2D>("ShowLight2D");
    TypeBuilder<EventShowKey>("EventShowKey")
        .Field("colorYellow", &EventShowKey::colorYellow)
        .Field("colorRed", &EventShowKey::colorRed)
        .Field("colorBlue", &EventShowKey::colorBlue)
        .Method<&EventShowKey::ShowKey>("ShowKey")
        .Method<&EventShowKey::ShowKeyRed>("ShowKeyRed")
        .Method<&EventShowKey::ShowKeyBlue>("ShowKeyBlue");
    TypeBuilder<EventSmallPotion>("EventSmallPotion").Field("targetScale", &EventSmallPotion::targetScale).Method<&EventSmallPotion::Small>("Small");
    TypeBuilder<EventJumpCount>("EventJumpCount")
        .Field("maxJumpCount", &EventJumpCount::maxJumpCount)
        .Field("curJumpCount", &EventJumpCount::curJumpCount)
        .Method<&EventJumpCount::JudgeCount>("JudgeCount");
    TypeBuilder<EventJumpBtnCtrl>("EventJumpBtnCtrl")
        .Method<&EventJumpBtnCtrl::ShowJumpBtn>("ShowJumpBtn")
        .Method<&EventJumpBtnCtrl::HideJumpBtn>("HideJumpBtn");
    TypeBuilder<EventHideCtrlBtn>("EventHideCtrlBtn")
        .Method<&EventHideCtrlBtn::Hide>("Hide")
        .Method<&EventHideCtrlBtn::HideJumpBtn>("HideJumpBtn");
    // unitTsf is not registered, so it is Init that fills it.
    TypeBuilder<EventSuccessAnimation>("EventSuccessAnimation")
        .Field("targetPos", &EventSuccessAnimation::targetPos)
        .Field("jump", &EventSuccessAnimation::jump)
        .Field("jiumpTime", &EventSuccessAnimation::jiumpTime)
        .Field("downTime", &EventSuccessAnimation::downTime)
        .Field("rotTime", &EventSuccessAnimation::rotTime)
        .Method<&EventSuccessAnimation::Init>("Init")
        .Method<&EventSuccessAnimation::Jump>("Jump");
    TypeBuilder<EventSetGravityScale>("EventSetGravityScale")
        .Method<&EventSetGravityScale::SetGravityScaleD>("SetGravityScaleD")
        .Method<&EventSetGravityScale::SetGravityScaleU>("SetGravityScaleU");
}
