/*
 * Moves objects with the pointer that pressed them and turns the hands of a clock. For a drag, the
 * press stores the gap between object and pointer in screen pixels; a coroutine then polls that
 * pointer each frame, turns its position plus the gap into a world point and hands it to the
 * subclass's Step, which decides how much of it to use. The clock is driven by pointer events
 * instead: the press fixes a base angle, and clockwise drag steps add to a running total that sets
 * both hands and decides when events fire.
 */
#include "gadgets/Drag.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/input/StagePointer.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "engine/render/Camera.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"

using eng::Vec2;
using eng::Vec3;

namespace {
// ToScreen and ToWorld must go through the same view, or the offset taken at the press would not
// fit the later steps.
Vec3 ToScreen(const eng::Camera* cam, Vec3 world) {
    return cam ? cam->WorldToScreenPoint(world) : eng::WorldToScreenPoint(world);
}
Vec3 ToWorld(const eng::Camera* cam, Vec3 screen) {
    return cam ? cam->ScreenToWorldPoint(screen) : eng::ScreenToWorldPoint(screen);
}
float ClampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

// ---------------------------------------------------------------- drags

void DragBehaviour::Start() {
    if (!curCamera) curCamera = eng::Camera::main();
}

void DragBehaviour::OnMouseDown() {
    if (!AcceptsPress()) return;
    // The drag follows the pointer that pressed: the mouse, or the first finger down.
    int id = eng::Input::kMouse;
    if (!eng::Input::GetMouseButton(0) && eng::Input::touchCount() > 0) id = eng::Input::GetTouch(0).fingerId;
    Vec3 s = ToScreen(curCamera.get(), transform()->position());
    Vec2 p = eng::Input::primaryPosition();
    // An object at screen (300, 200) pressed at (310, 190) gets offset (-10, 10), so with the
    // pointer at (400, 190) it goes to (390, 200) and does not jump to the finger. z keeps the
    // depth that the way back to world space needs.
    offset = {s.x - p.x, s.y - p.y, s.z};
    StartCoroutine(DragRoutine(id));
}

namespace {
// Whether the pointer is still down, and where.
bool PointerHeld(int id, Vec2& pos) {
    if (id == eng::Input::kMouse) {
        pos = eng::Input::mousePosition();
        return eng::Input::GetMouseButton(0);
    }
    // Searched by fingerId, since a finger's index can shift when another one lifts.
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        if (eng::Input::GetTouch(i).fingerId == id) {
            pos = eng::Input::GetTouch(i).position;
            return true;
        }
    return false;
}
}  // namespace

eng::Routine DragBehaviour::DragRoutine(int pointerId) {
    Vec2 p;
    while (PointerHeld(pointerId, p)) {
        Step(ToWorld(curCamera.get(), {p.x + offset.x, p.y + offset.y, offset.z}));
        // Without this wait the loop would spin on the same input and never end.
        co_await eng::WaitFrame{};
    }
}

void DragObject::Step(Vec3 w) {
    Vec3 p = transform()->position();
    transform()->SetPosition({ClampTo(w.x, edgeLeftX, edgeRightX), p.y, p.z});
}

void DragObjectX::Step(Vec3 w) {
    Vec3 p = transform()->position();
    transform()->SetPosition({ClampTo(w.x, edgeMinX, edgeMaxX), p.y, p.z});
}

void DragObjectY::Step(Vec3 w) {
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x, ClampTo(w.y, edgeBottomY, edgeTopY), p.z});
}

void DragObjectAdvance::Step(Vec3 w) {
    // A drag under way keeps running after Close, but its steps no longer move the object.
    if (closed) return;
    transform()->SetPosition(w);
    // A held body does not fall: without this it gathers falling speed while carried and each
    // physics step sweeps it down through whatever lies below the finger.
    if (auto* body = gameObject()->GetComponent<eng::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void DragObjectAdvanceMinY::Step(Vec3 w) {
    if (closed) return;
    tempPos = w;
    // Only y is held: with minY -2 a target of (3, -3.5) puts the object at (3, -2).
    if (tempPos.y < minY) tempPos.y = minY;
    transform()->SetPosition(tempPos);
}

// ---------------------------------------------------------------- clock

void DragClock::OnEnable() {
    // Press and drag on world colliders come from the UI event system through the stage pointer's pick.
    eng::UIEventSystem::Ensure();
    eng::UIEventSystem::Get().SetWorldRaycaster(&eng::StagePointerInput::PickAt);
}

void DragClock::Start() { curHour = 0; }

float DragClock::PointerAngle(Vec2 screen) const {
    Vec3 c = transform()->position();
    if (const eng::Camera* cam = eng::Camera::main()) return cam->ScreenAngleAround(c, screen);
    Vec3 o = eng::WorldToScreenPoint(c);
    // The y difference is negated so that a smaller screen y means up: centre (100, 100) and
    // pointer (100, 50) give 90 degrees.
    float deg = std::atan2(-(screen.y - o.y), screen.x - o.x) * eng::kRad2Deg;
    // A pointer level with the centre and to its left can come out as -180, from atan2 of a
    // negative zero; it becomes 180, so one direction has one value.
    return deg <= -180.0f ? deg + 360.0f : deg;
}

void DragClock::OnPointerDown(const eng::PointerEventData& d) {
    Vec3 r = transform()->right();
    // The clock's own rotation is taken out of the base, so the angle OnDrag computes starts at
    // that rotation, which is 0 for an upright clock.
    baseAngle = PointerAngle(d.position) - std::atan2(r.y, r.x) * eng::kRad2Deg;
}

void DragClock::OnDrag(const eng::PointerEventData& d) {
    float a = PointerAngle(d.position) - baseAngle;
    // The pointer's angle jumps by a full turn where it crosses the line left of the centre: the step
    // is the short way round, so a clockwise crossing counts and a counter-clockwise one does not.
    float delta = a - lastAng;
    while (delta > 180.0f) delta -= 360.0f;
    while (delta <= -180.0f) delta += 360.0f;
    // With lastAng -170 and a 175 the raw step of 345 became -15, a clockwise move. No movement
    // also counts as clockwise.
    isClockWise = delta <= 0;
    // A reading of exactly 0 only sets the reference. lastAng starts at 0, so the first drag event
    // turns nothing.
    if (a == 0 || lastAng == 0) {
        lastAng = a;
        return;
    }
    lastAng = a;
    if (delta > 0) return;  // counter-clockwise never turns the hands back
    // The total is not wrapped, so whole turns can be counted: two clockwise turns from 0 end at
    // -720.
    lastMinAng += delta;
    char buf[48];
    std::snprintf(buf, sizeof buf, "lastMinAng:%.7g", lastMinAng);
    eng::Log::Info(buf);
    if (eng::GameObject* m = minuteObject.get()) m->transform()->SetLocalEulerAngles({0, 0, lastMinAng});
    // A full turn of the minute hand, -360, moves the hour hand by -30.
    if (eng::GameObject* h = hourObject.get()) h->transform()->SetLocalEulerAngles({0, 0, lastMinAng / 12});
    // Strictly past the mark: with needRounds 2 the total must be below -720. With
    // triggerEventCount 3 the event then fires on three successive clockwise steps, once each. An
    // unbound event uses up no count.
    if (lastMinAng < needRounds * -360.0f && curEventCount < triggerEventCount && gadgets::IsBound(m_voidEvent)) {
        InvokeAsCause(this, m_voidEvent);
        ++curEventCount;
    }
    // One check per step is enough, as a step stays under half a turn while the hour marks lie a
    // full turn apart.
    if (lastMinAng < float(curHour + 1) * -360.0f) {
        ++curHour;
        InvokeAsCause(this, m_TriggerHourEvent);
    }
}

namespace {
template <class T>
eng::TypeBuilder<T>& DragFields(eng::TypeBuilder<T>& b) {
    b.Field("offset", &T::offset).Field("curCamera", &T::curCamera);
    return b;
}
}  // namespace

void DragClock::Validate(eng::LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("hourObject", hourObject);
    check.Required("minuteObject", minuteObject);
}

TARVO_REGISTER(RegisterDrag) {
    {
        // The builder needs a name, because DragFields takes it by non-const reference; the braces
        // let each block reuse b.
        eng::TypeBuilder<DragObject> b("DragObject");
        DragFields(b).Doc("Dragged by a finger along x, kept in [edgeLeftX, edgeRightX].")
            .Field("edgeLeftX", &DragObject::edgeLeftX)
            .Field("edgeRightX", &DragObject::edgeRightX);
    }
    {
        eng::TypeBuilder<DragObjectX> b("DragObjectX");
        DragFields(b).Doc("Dragged by a finger along x, kept in [edgeMinX, edgeMaxX].")
            .Field("edgeMinX", &DragObjectX::edgeMinX)
            .Field("edgeMaxX", &DragObjectX::edgeMaxX);
    }
    {
        eng::TypeBuilder<DragObjectY> b("DragObjectY");
        DragFields(b).Doc("Dragged by a finger along y, kept in [edgeBottomY, edgeTopY].")
            .Field("edgeBottomY", &DragObjectY::edgeBottomY)
            .Field("edgeTopY", &DragObjectY::edgeTopY);
    }
    {
        eng::TypeBuilder<DragObjectAdvance> b("DragObjectAdvance");
        DragFields(b).Doc("Dragged freely by a finger while enabled; Close() stops it for good.")
            .Field("closed", &DragObjectAdvance::closed)
            .Method<&DragObjectAdvance::Close>("Close");
    }
    {
        eng::TypeBuilder<DragObjectAdvanceMinY> b("DragObjectAdvanceMinY");
        DragFields(b).Doc("Dragged freely by a finger, never below minY; Close() stops it for good.")
            .Field("closed", &DragObjectAdvanceMinY::closed)
            .Field("tempPos", &DragObjectAdvanceMinY::tempPos)
            .Field("minY", &DragObjectAdvanceMinY::minY)
            .Method<&DragObjectAdvanceMinY::Close>("Close");
    }
    eng::TypeBuilder<DragClock>("DragClock")
        .Doc("A clock: a finger circling it clockwise turns the hands; events after whole turns.")
        .Field("m_voidEvent", &DragClock::m_voidEvent)
        .Field("m_TriggerHourEvent", &DragClock::m_TriggerHourEvent)
        .Field("triggerEventCount", &DragClock::triggerEventCount)
        .Field("curEventCount", &DragClock::curEventCount)
        .Field("needRounds", &DragClock::needRounds)
        .Field("hourObject", &DragClock::hourObject)
        .Field("minuteObject", &DragClock::minuteObject)
        .Field("baseAngle", &DragClock::baseAngle)
        .Field("isClockWise", &DragClock::isClockWise)
        .Field("lastAng", &DragClock::lastAng)
        .Field("lastMinAng", &DragClock::lastMinAng)
        .Field("curHour", &DragClock::curHour);
}
