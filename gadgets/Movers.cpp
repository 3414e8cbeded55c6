/*
 * Small independent components that move, turn, place or pick objects. The shuttling ones run one
 * tween per leg and start the opposite leg when it completes, with the duration taken as distance
 * over speed so that the pace stays even. The path ones first collect waypoint positions and then
 * hand them to a single path tween. Others act on each physics step or frame, or once when called.
 * The Validate methods report missing references at load time, and the registration at the end
 * names the fields and methods for use from outside.
 */
#include "gadgets/Movers.h"

#include "actors/UnitMovement.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"

using eng::Vec2;
using eng::Vec3;

namespace {
// An unset or dead reference reads as the world origin, so a shuttle with a missing marker would
// head for (0, 0, 0).
Vec3 PosOf(const eng::Ref<eng::GameObject>& r) {
    eng::GameObject* g = r.get();
    return g ? g->transform()->position() : Vec3{};
}
}  // namespace

// ---------------------------------------------------------------- PingPongMove

void PingPongMove::Start() {
    // The ends are copied once. Markers that move later, for instance because they are children of
    // this object, do not shift the route.
    leftPos = PosOf(leftTsf);
    rightPos = PosOf(rightTsf);
    if (moveOnStart) MoveToLeft();
}

// Guards against endless recursion. MoveToLeft and MoveToRight call each other at once when their
// end is already reached, so with both ends closer than 1 unit neither would return. In that case
// a fault is raised and the object stays put.
bool PingPongMove::Stuck() {
    Vec3 p = transform()->position();
    if (Vec3::Distance(p, leftPos) >= 1 || Vec3::Distance(p, rightPos) >= 1) return false;
    scripting::Fault(this, "Move", "both ends are within 1 unit of it", "not moving");
    return true;
}

// Starts the leg to leftPos, or hands over to MoveToRight if the object is already within 1 unit
// of it. The scale is overwritten to show the facing, so another size set on this object does not
// survive.
void PingPongMove::MoveToLeft() {
    transform()->SetLocalScale({1, 1, 1});
    float d = Vec3::Distance(transform()->position(), leftPos);
    if (d < 1) {
        if (!Stuck()) MoveToRight();
        return;
    }
    // The old tween has to go first, as a call from outside may come in the middle of a leg and
    // two tweens would then pull on the same transform.
    m_tweener.Kill();
    // The duration comes from the distance still to go: 6 units at speed 3 take 2 s, and a start
    // from halfway takes 1 s. speed must be above zero.
    m_tweener = eng::Tweens::Move(transform(), leftPos, d / speed)
                    .SetEase(eng::Ease::Linear)
                    .SetOwner(this)
                    .OnComplete([this] { MoveToRight(); });
}

// Mirror image of MoveToLeft, and its completion calls MoveToLeft again, which keeps the shuttle
// going.
void PingPongMove::MoveToRight() {
    float d = Vec3::Distance(transform()->position(), rightPos);
    if (d < 1) {
        if (!Stuck()) MoveToLeft();
        return;
    }
    m_tweener.Kill();
    m_tweener = eng::Tweens::Move(transform(), rightPos, d / speed)
                    .SetEase(eng::Ease::Linear)
                    .SetOwner(this)
                    .OnComplete([this] { MoveToLeft(); });
    // Mirrored only once the leg has really begun. When the object is already at the right end,
    // MoveToLeft has set the facing and it must not be undone here.
    transform()->SetLocalScale({-1, 1, 1});
}

// ---------------------------------------------------------------- PingPongMoveAdv

void PingPongMoveAdv::Start() {
    // Both ends are fixed at this moment, before StartMove can measure a distance to them.
    pos1 = PosOf(pos1Tsf);
    pos2 = PosOf(pos2Tsf);
    if (moveOnStart) StartMove();
}

// moveDir holds the leg begun last, so a start after StopMove carries on in the same direction. It
// does so with a new tween timed from the present position; the paused one is killed on the way.
void PingPongMoveAdv::StartMove() {
    if (moveDir == MoveDir::Pos2) MoveToPos2();
    else MoveToPos1();
}

// Same guard as in PingPongMove, with 0.2 units as the limit. It has to match the arrival distance
// in MoveToPos1 and MoveToPos2, or the two could still call each other without end.
bool PingPongMoveAdv::Stuck() {
    Vec3 p = transform()->position();
    if (Vec3::Distance(p, pos1) >= 0.2f || Vec3::Distance(p, pos2) >= 0.2f) return false;
    scripting::Fault(this, "Move", "both ends are within 0.2 units of it", "not moving");
    return true;
}

// Heads for pos1, or turns to pos2 at once when already within 0.2 units. With 3 units left at
// speed 2 the leg lasts 1.5 s.
void PingPongMoveAdv::MoveToPos1() {
    float d = Vec3::Distance(transform()->position(), pos1);
    if (d < 0.2f) {
        if (!Stuck()) MoveToPos2();
        return;
    }
    m_tweener.Kill();
    m_tweener = eng::Tweens::Move(transform(), pos1, d / speed)
                    .SetEase(eng::Ease::Linear)
                    .SetOwner(this)
                    .OnComplete([this] { MoveToPos2(); });
    // Recorded only when the leg is really under way, so a call that turned back leaves the
    // direction set by the other method.
    moveDir = MoveDir::Pos1;
}

// The counterpart of MoveToPos1; each one's completion starts the other.
void PingPongMoveAdv::MoveToPos2() {
    float d = Vec3::Distance(transform()->position(), pos2);
    if (d < 0.2f) {
        if (!Stuck()) MoveToPos1();
        return;
    }
    m_tweener.Kill();
    m_tweener = eng::Tweens::Move(transform(), pos2, d / speed)
                    .SetEase(eng::Ease::Linear)
                    .SetOwner(this)
                    .OnComplete([this] { MoveToPos1(); });
    moveDir = MoveDir::Pos2;
}

// Pausing leaves the tween in m_tweener without completing it, so the opposite leg is not
// triggered while the object stands still.
void PingPongMoveAdv::StopMove() {
    m_tweener.Pause();
    eng::Log::Error("停止，停止，停止", false);
}

// ---------------------------------------------------------------- FishCtrl

void FishCtrl::Start() { MoveToLeft(); }
// The flip flag and the follow-up method are the only differences between the two legs; each names
// the other as next, which closes the loop.
void FishCtrl::MoveToLeft() { MoveTo(leftTsf, false, &FishCtrl::MoveToRight); }
void FishCtrl::MoveToRight() { MoveTo(rightTsf, true, &FishCtrl::MoveToLeft); }

// Runs one leg for fishTsf, which need not be the object this component sits on. The marker's
// position is read anew for each leg, so a moved marker counts from the next leg on.
void FishCtrl::MoveTo(const eng::Ref<eng::GameObject>& marker, bool flip, void (FishCtrl::*next)()) {
    eng::GameObject* fish = scripting::Need(this, fishTsf, "fishTsf", "Move");
    eng::GameObject* m = scripting::Need(this, marker, flip ? "rightTsf" : "leftTsf", "Move");
    // With the fish or the marker missing no tween is started, and as the next leg depends on its
    // completion, the swimming ends here.
    if (!fish || !m) return;
    // The sprite is optional: without it the fish swims on unmirrored.
    if (eng::SpriteRenderer* sr = spriteR.get()) sr->flipX = flip;
    Vec3 to = m->transform()->position();
    float d = Vec3::Distance(fish->transform()->position(), to);
    eng::Tweens::Move(fish->transform(), to, d / moveSpeed)
        .SetEase(eng::Ease::Linear)
        .SetOwner(this)
        .OnComplete([this, next] { (this->*next)(); });
}

// ---------------------------------------------------------------- TweenPath, RollBall

void TweenPath::Start() {
    // Unset entries are left out, so the path runs straight from the waypoint before the gap to
    // the one after it.
    for (auto& p : paths)
        if (eng::GameObject* g = p.get()) listV3.push_back(g->transform()->position());
    if (moveOnStart) StartMove();
}

void TweenPath::StartMove() {
    if (listV3.empty()) {
        scripting::Fault(this, "StartMove", "paths is empty");
        return;
    }
    // dur covers the whole path, not one stretch, so adding waypoints farther away makes the
    // object faster.
    eng::Tween t = eng::Tweens::Path(transform(), listV3, dur).SetEase(eng::Ease::Linear).SetOwner(this);
    if (loop) t.SetLoops(-1, loopType);
}

// Init has to come before Move, which relies on the waypoints and the duration worked out there.
void RollBall::Start() {
    Init();
    if (moveOnStart) Move();
}

// Rebuilds the route from the present marker positions. Clearing the list first lets it be called
// again without doubling the waypoints. It also puts the object on the first waypoint straight
// away, even if Move is not called.
void RollBall::Init() {
    pathVectorsArray.clear();
    for (auto& p : pathTsfs)
        if (eng::GameObject* g = p.get()) pathVectorsArray.push_back(g->transform()->position());
    float sum = 0;
    // Adds up the stretches between neighbouring points. Points (0,0), (3,0) and (3,4) give 3 + 4
    // = 7, which at speed 2 makes a durTime of 3.5 s. With one point or none the sum stays 0.
    for (size_t i = 1; i < pathVectorsArray.size(); ++i) sum += Vec3::Distance(pathVectorsArray[i - 1], pathVectorsArray[i]);
    if (!pathVectorsArray.empty()) transform()->SetPosition(pathVectorsArray.front());
    // Avoids dividing by zero: speed 0 gives a duration of 0, not a ball that stands still.
    durTime = speed != 0 ? sum / speed : 0;
}

// Needs a route from Init; with no waypoints it raises a fault and the finish event does not fire.
// Otherwise the event follows when the path tween completes.
void RollBall::Move() {
    if (pathVectorsArray.empty()) {
        scripting::Fault(this, "Move", "pathTsfs is empty");
        return;
    }
    eng::Tweens::Path(transform(), pathVectorsArray, durTime).SetOwner(this).OnComplete([this] { InvokeAsCause(this, m_voidFinishEvent); });
}

// ---------------------------------------------------------------- TweenRotation

void TweenRotation::Start() {
    if (playOnStart) Play();
}

// Turns by a full circle and repeats. As 360 degrees end where they began, the restart of each
// loop shows no jump. The minus sign turns dir 1 into -360 about z, which is clockwise.
void TweenRotation::Play() {
    tweener = eng::Tweens::Rotate(transform(), {0, 0, float(dir) * -360.0f}, dur, eng::RotateMode::WorldAxisAdd)
                  .SetEase(eng::Ease::Linear)
                  .SetLoops(-1, eng::LoopType::Restart)
                  .SetOwner(this);
}

// Resumes the existing tween from the angle it stopped at if it is still active; otherwise a new
// one is made.
void TweenRotation::ReStart() {
    if (tweener.IsActive()) tweener.Play();
    else Play();
}

// ---------------------------------------------------------------- ObjectMovement

void ObjectMovement::Start() {
    // Sets the two ground probes just below the lower corners of the collider, so that FixedUpdate
    // can test for ground there. If one of the three references is missing, the probes stay where
    // they were placed.
    eng::GameObject* l = groundCheckLeft.get();
    eng::GameObject* r = groundCheckRight.get();
    eng::BoxCollider2D* box = C2D.get();
    if (!l || !r || !box) return;
    Vec3 p = transform()->position();
    Vec2 s = box->size();
    // Half the height down from the centre, then 0.1 more so the probes reach below the collider.
    // At y 0 with height 2 and no offset this gives -1.1.
    float y = p.y - s.y / 2 + box->offset().y - 0.1f;
    // Moved inward by the radius so that the probe circles end level with the collider's sides and
    // do not reach past them. Width 1 and radius 0.1 put them 0.4 left and right of the centre.
    l->transform()->SetPosition({p.x - s.x / 2 + groundCheckRadius, y, 0});
    r->transform()->SetPosition({p.x + s.x / 2 - groundCheckRadius, y, 0});
}

void ObjectMovement::FixedUpdate() {
    eng::GameObject* l = groundCheckLeft.get();
    eng::GameObject* r = groundCheckRight.get();
    // Without both probes isGrounded keeps the value it had. The test runs before the canMove
    // check, so the flag stays up to date while the object is held still.
    if (l && r) {
        unsigned mask = unsigned(groundLayer);
        // One foot on the ground is enough, so an object half over a ledge still walks at full
        // speed.
        isGrounded = eng::Physics2D::OverlapCircle(l->transform()->position().xy(), groundCheckRadius, mask) ||
                     eng::Physics2D::OverlapCircle(r->transform()->position().xy(), groundCheckRadius, mask);
    }
    if (!canMove) return;
    eng::Rigidbody2D* body = rig2d.get();
    if (!body) return;
    // The sign of moveDirection gives the way. With moveSpeed 5 and direction -1 this is -5 on the
    // ground and -1 in the air.
    rigVelocity.x = moveSpeed * float(moveDirection) * (isGrounded ? 1.0f : 0.2f);
    body->SetVelocity({rigVelocity.x, rigVelocity.y});
}

// moveDirection doubles as the x scale, so it should be 1 or -1: another value would stretch the
// object, and 0 would flatten it.
void ObjectMovement::ChangeDirection() {
    moveDirection = -moveDirection;
    transform()->SetLocalScale({float(moveDirection), 1, 1});
}

// ---------------------------------------------------------------- followers and looks

void FollowObject::FixedUpdate() {
    eng::GameObject* t = targetObject.get();
    if (!t) return;
    Vec3 tp = t->transform()->position(), p = transform()->position();
    // onlyY wins if both flags are set. The single-axis modes keep this object's own z, while the
    // full copy takes over the target's z as well.
    if (onlyY) transform()->SetPosition({p.x, tp.y, p.z});
    else if (onlyX) transform()->SetPosition({tp.x, p.y, p.z});
    else transform()->SetPosition(tp);
}

// With no player unit the target is cleared, and FixedUpdate then leaves the object where it is.
void FollowObject::SetUnitTarget() {
    UnitMovement* u = gadgets::PlayerUnit();
    targetObject = u ? u->gameObject() : nullptr;
}

void UpDownFlipCtrl::LateUpdate() {
    eng::SpriteRenderer* sr = spriteRenderer.get();
    eng::Rigidbody2D* body = m_body.get();
    if (!sr || !body) return;
    // Strictly below zero, so standing still counts as not falling and shows the unflipped
    // picture.
    bool falling = body->velocity().y < 0;
    // An axis whose flag is off is not written at all, so a flip set elsewhere on that axis is
    // kept.
    if (flipX) sr->flipX = falling;
    if (flipY) sr->flipY = falling;
}

namespace {
// Replaces one coordinate with the camera border, keeps the others and then adds offset on all
// axes. With the top border at 5, an object at (2, 0) and offset (0, -1) ends at (2, 4).
void PinToEdge(eng::Transform* t, EAdjustPosition e, Vec3 offset) {
    gadgets::Borders b = gadgets::CameraBorders();
    Vec3 p = t->position();
    switch (e) {
        case EAdjustPosition::TOP: p.y = b.top; break;
        case EAdjustPosition::BOTTOM: p.y = b.bottom; break;
        case EAdjustPosition::LEFT: p.x = b.left; break;
        case EAdjustPosition::RIGHT: p.x = b.right; break;
    }
    t->SetPosition(p + offset);
}
}  // namespace

void AdjustPosition::Start() {
    Invoke("SetPosition", 0.01, [this] { SetPosition(); });
}
void AdjustPosition::SetPosition() { PinToEdge(transform(), ePosition, offset); }
void AdjustPositionV2::SetPosition() { PinToEdge(transform(), ePosition, offset); }

// ---------------------------------------------------------------- random picks

void RandomBoxsPos::Start() {
    if (randomOnStart) RandomPos();
}

// Draws one position and removes it from the list, so no entry is handed out twice. The last one
// is returned without a random draw, and an empty list gives the origin.
Vec3 RandomBoxsPos::DrawPos() {
    if (posList.size() < 2) return posList.empty() ? Vec3{} : posList.front();
    // The result is used as an index, so this relies on the upper bound of Range being exclusive.
    int i = eng::Services::Get().random().Range(0, int(posList.size()));
    Vec3 v = posList[size_t(i)];
    posList.erase(posList.begin() + i);
    return v;
}

void RandomBoxsPos::RandomPos() {
    // All positions are collected before the first box moves; otherwise a box already moved would
    // add its new place and an old one would be lost. Both loops skip the same unset entries, so
    // there is one position for each box. A box may draw its own place again.
    posList.clear();
    for (auto& b : boxs)
        if (eng::GameObject* g = b.get()) posList.push_back(g->transform()->position());
    for (auto& b : boxs)
        if (eng::GameObject* g = b.get()) g->transform()->SetPosition(DrawPos());
}

void RandomShowObject::Start() {
    if (randomOnStart) RandomShow();
}

void RandomShowObject::RandomShow() {
    // Leaves before the draw, as an empty list offers no index to pick.
    if (objList.empty()) return;
    // The draw covers the unset entries too. If it lands on one, all the others are hidden and
    // nothing is shown.
    int pick = eng::Services::Get().random().Range(0, int(objList.size()));
    for (size_t i = 0; i < objList.size(); ++i)
        if (eng::GameObject* g = objList[i].get()) g->SetActive(int(i) == pick);
}

// ---------------------------------------------------------------- load-time checks

void PingPongMove::Validate(eng::LoadContext& ctx) const {
    // Both markers are required because Start would silently take the origin for a missing one.
    scripting::Checker check(ctx);
    check.Required("leftTsf", leftTsf);
    check.Required("rightTsf", rightTsf);
}

void PingPongMoveAdv::Validate(eng::LoadContext& ctx) const {
    // The same holds here: a missing marker would become an end of the route at the origin.
    scripting::Checker check(ctx);
    check.Required("pos1Tsf", pos1Tsf);
    check.Required("pos2Tsf", pos2Tsf);
}

void FishCtrl::Validate(eng::LoadContext& ctx) const {
    // spriteR is not demanded, since MoveTo only skips the mirroring without it.
    scripting::Checker check(ctx);
    check.Required("fishTsf", fishTsf);
    check.Required("leftTsf", leftTsf);
    check.Required("rightTsf", rightTsf);
}

void TweenPath::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Slots("paths", paths, true); }
void RollBall::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Slots("pathTsfs", pathTsfs, true); }
// Only the body is essential for walking. The probes and the collider are checked for null where
// they are used, and without the probes the ground test is simply left out.
void ObjectMovement::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("rig2d", rig2d); }

void UpDownFlipCtrl::Validate(eng::LoadContext& ctx) const {
    // Both are needed, as LateUpdate does nothing when either is missing.
    scripting::Checker check(ctx);
    check.Required("spriteRenderer", spriteRenderer);
    check.Required("m_body", m_body);
}

void RandomBoxsPos::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Slots("boxs", boxs); }
void RandomShowObject::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Slots("objList", objList); }

TARVO_REGISTER(RegisterMovers) {
    // Each name is tied to a number that has to agree with the C++ enumerator, so reordering an
    // enum means changing these lists too.
    eng::RegisterEnum<MoveDir>("MoveDir", {{"Pos1", 0}, {"Pos2", 1}});
    eng::RegisterEnum<EAdjustPosition>("EAdjustPosition", {{"TOP", 0}, {"BOTTOM", 1}, {"LEFT", 2}, {"RIGHT", 3}});
    eng::TypeBuilder<PingPongMove>("PingPongMove")
        .Doc("Shuttles between leftTsf and rightTsf at speed, mirrored on the way right.")
        .Field("leftTsf", &PingPongMove::leftTsf)
        .Field("rightTsf", &PingPongMove::rightTsf)
        .Field("speed", &PingPongMove::speed)
        .Field("moveOnStart", &PingPongMove::moveOnStart)
        .Method<&PingPongMove::StartMove>("StartMove")
        .Method<&PingPongMove::MoveToLeft>("MoveToLeft")
        .Method<&PingPongMove::MoveToRight>("MoveToRight")
        .Method<&PingPongMove::StopMove>("StopMove");
    eng::TypeBuilder<PingPongMoveAdv>("PingPongMoveAdv")
        .Doc("Shuttles between pos1Tsf and pos2Tsf at speed; StopMove pauses, StartMove heads on.")
        .Field("pos1Tsf", &PingPongMoveAdv::pos1Tsf)
        .Field("pos2Tsf", &PingPongMoveAdv::pos2Tsf)
        .Field("speed", &PingPongMoveAdv::speed)
        .Field("moveOnStart", &PingPongMoveAdv::moveOnStart)
        .Method<&PingPongMoveAdv::StartMove>("StartMove")
        .Method<&PingPongMoveAdv::MoveToPos1>("MoveToPos1")
        .Method<&PingPongMoveAdv::MoveToPos2>("MoveToPos2")
        .Method<&PingPongMoveAdv::StopMove>("StopMove");
    // No methods are registered here, unlike the other shuttles: the fish starts by itself in
    // Start and has no switch for it.
    eng::TypeBuilder<FishCtrl>("FishCtrl")
        .Doc("Swims fishTsf between leftTsf and rightTsf for ever, mirrored on the way right.")
        .Field("spriteR", &FishCtrl::spriteR)
        .Field("fishTsf", &FishCtrl::fishTsf)
        .Field("leftTsf", &FishCtrl::leftTsf)
        .Field("rightTsf", &FishCtrl::rightTsf)
        .Field("moveSpeed", &FishCtrl::moveSpeed);
    eng::TypeBuilder<TweenPath>("TweenPath")
        .Doc("Travels through the paths waypoints in dur seconds, looping in loopType when loop.")
        .Field("moveOnStart", &TweenPath::moveOnStart)
        .Field("loop", &TweenPath::loop)
        .Field("paths", &TweenPath::paths)
        .Field("dur", &TweenPath::dur)
        .Field("loopType", &TweenPath::loopType)
        .Method<&TweenPath::StartMove>("StartMove");
    eng::TypeBuilder<RollBall>("RollBall")
        .Doc("Rolls once through pathTsfs at speed, then invokes m_voidFinishEvent.")
        .Field("m_voidFinishEvent", &RollBall::m_voidFinishEvent)
        .Field("pathTsfs", &RollBall::pathTsfs)
        .Field("speed", &RollBall::speed)
        .Field("moveOnStart", &RollBall::moveOnStart)
        .Method<&RollBall::Init>("Init")
        .Method<&RollBall::Move>("Move");
    eng::TypeBuilder<TweenRotation>("TweenRotation")
        .Doc("Spins about z, one turn per dur seconds; dir 1 clockwise, -1 counter-clockwise.")
        .Field("dur", &TweenRotation::dur)
        .Field("dir", &TweenRotation::dir)
        .Field("playOnStart", &TweenRotation::playOnStart)
        .Method<&TweenRotation::Play>("Play")
        .Method<&TweenRotation::Stop>("Stop")
        .Method<&TweenRotation::ReStart>("ReStart")
        .Method<&TweenRotation::ReStartNewTweener>("ReStartNewTweener")
        .Method<&TweenRotation::SetDir>("SetDir");
    // The method SetCanMove goes by the name CanMove, which differs from the field canMove only in
    // its first letter, so callers have to mind the case.
    eng::TypeBuilder<ObjectMovement>("ObjectMovement")
        .Doc("Walks rig2d under physics while canMove; a fifth of the speed off the ground.")
        .Field("moveDirection", &ObjectMovement::moveDirection)
        .Field("moveSpeed", &ObjectMovement::moveSpeed)
        .Field("rig2d", &ObjectMovement::rig2d)
        .Field("C2D", &ObjectMovement::C2D)
        .Field("canMove", &ObjectMovement::canMove)
        .Field("groundCheckLeft", &ObjectMovement::groundCheckLeft)
        .Field("groundCheckRight", &ObjectMovement::groundCheckRight)
        .Field("groundLayer", &ObjectMovement::groundLayer)
        .Method<&ObjectMovement::SetCanMove>("CanMove")
        .Method<&ObjectMovement::ChangeDirection>("ChangeDirection");
    eng::TypeBuilder<FollowObject>("FollowObject")
        .Doc("Copies targetObject's position (only y with onlyY, only x with onlyX) every physics step.")
        .Field("targetObject", &FollowObject::targetObject)
        .Field("onlyY", &FollowObject::onlyY)
        .Field("onlyX", &FollowObject::onlyX)
        .Method<&FollowObject::SetUnitTarget>("SetUnitTarget");
    eng::TypeBuilder<UpDownFlipCtrl>("UpDownFlipCtrl")
        .Doc("Mirrors spriteRenderer (flipX / flipY) while m_body falls.")
        .Field("spriteRenderer", &UpDownFlipCtrl::spriteRenderer)
        .Field("m_body", &UpDownFlipCtrl::m_body)
        .Field("flipX", &UpDownFlipCtrl::flipX)
        .Field("flipY", &UpDownFlipCtrl::flipY);
    eng::TypeBuilder<AdjustPosition>("AdjustPosition")
        .Doc("Pins the object to a screen edge of the game camera plus offset, 0.01 s after it starts.")
        .Field("ePosition", &AdjustPosition::ePosition)
        .Field("offset", &AdjustPosition::offset)
        .Method<&AdjustPosition::SetPosition>("SetPosition");
    // Unlike AdjustPosition, this one depends on a call to SetPosition, which makes the registered
    // method its only way to act.
    eng::TypeBuilder<AdjustPositionV2>("AdjustPositionV2")
        .Doc("Pins the object to a screen edge of the game camera plus offset when SetPosition is called.")
        .Field("ePosition", &AdjustPositionV2::ePosition)
        .Field("offset", &AdjustPositionV2::offset)
        .Method<&AdjustPositionV2::SetPosition>("SetPosition");
    eng::TypeBuilder<RandomBoxsPos>("RandomBoxsPos")
        .Doc("Puts the boxs on their own positions in a random order.")
        .Field("boxs", &RandomBoxsPos::boxs)
        .Field("randomOnStart", &RandomBoxsPos::randomOnStart)
        .Method<&RandomBoxsPos::RandomPos>("RandomPos");
    eng::TypeBuilder<RandomShowObject>("RandomShowObject")
        .Doc("Shows one object of objList picked at random and hides the others.")
        .Field("objList", &RandomShowObject::objList)
        .Field("randomOnStart", &RandomShowObject::randomOnStart)
        .Method<&RandomShowObject::RandomShow>("RandomShow");
}
