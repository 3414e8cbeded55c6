/*
 * Turns contacts into defeats and moves creatures and bullets. In TriggerMonster and
 * TriggerMonsterRig a contact must pass ThroughOwnCollider, then Touch compares names and
 * MonsterTouchRule chooses between nothing, Jump (the monster's own defeat) and m_FailEvent. The
 * walkers rewrite their horizontal velocity in LateUpdate and keep the vertical part, so falls and
 * jumps carry on. BulletMan clones its template and must call Attack on the clone, since a Bullet
 * neither moves nor hits while canAttack is false. A Bullet ends the run through GameCtrl
 * directly, not through an event.
 */
#include "scripting/Monsters.h"

#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "scripting/Check.h"
#include "game/AchievementData.h"
#include "game/GameCtrl.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// A prefix test, so numbered markers count too: for "turnPoint", the name "turnPoint2" matches and
// "turn" does not. An empty turnPoint would match every name.
bool IsTurnPoint(const std::string& name, const std::string& turnPoint) {
    return name.compare(0, turnPoint.size(), turnPoint) == 0;
}

// Dog and None have no achievement and count nothing.
void CountKill(EMonsterType type) {
    if (type == EMonsterType::MonsterKey) gadgets::CountAchievement(AchievementType::KillMonsterKey100);
    else if (type == EMonsterType::Gang) gadgets::CountAchievement(AchievementType::KillGang100);
}

// A ray of length 1 straight down from the object's position hits a collider other than its own.
bool GroundBelow(const eng::Component* self, const eng::Rigidbody2D* body) {
    // Up to four hits are examined because the ray starts inside the creature, whose own colliders
    // may be among them and must not pass for ground.
    eng::RaycastHit2D hits[4];
    int n = eng::Physics2D::RaycastNonAlloc(self->transform()->position().xy(), {0, -1}, hits, 4, 1.0f);
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = hits[i].collider;
        if (c->gameObject() == self->gameObject()) continue;
        // A collider on a child object belongs to the creature as well when it is attached to the
        // same body.
        if (body && c->attachedRigidbody() == body) continue;
        return true;
    }
    return false;
}

// A touch counts only through the monster's own collider: a stomp trigger on a child of its body also
// reports its overlaps to the monster. An overlap between two solid colliders cannot be m_Collider's,
// nor one whose bounds miss m_Collider's.
bool ThroughOwnCollider(const eng::Collider2D* own, const eng::Collision2D& c) { return !own || c.otherCollider == own; }
// A trigger callback names only the other collider, so the own one has to be inferred. The bounds
// test can only rule a contact out: boxes may overlap where the shapes inside them do not.
bool ThroughOwnCollider(const eng::Collider2D* own, const eng::Collider2D* other) {
    if (!own) return true;
    if (!own->isTrigger() && !other->isTrigger()) return false;
    eng::Bounds a = own->bounds(), b = other->bounds();
    // Lets edges that barely touch count: if one box ends at x = 2 and the other begins at 2.0005,
    // they still meet, as 2.0005 <= 2.001.
    constexpr float kSlop = 1e-3f;
    return a.min().x <= b.max().x + kSlop && b.min().x <= a.max().x + kSlop && a.min().y <= b.max().y + kSlop &&
           b.min().y <= a.max().y + kSlop;
}

// The limit is a squared length, so 1e-10 means a difference of 1e-5. Smaller differences are left
// alone to spare the body a needless write each frame.
void SetVelocityIfDiffers(eng::Rigidbody2D* body, Vec2 want) {
    if ((want - body->velocity()).SqrMagnitude() >= 1e-10f) body->SetVelocity(want);
}

}  // namespace

// Grass is tested before superState, so an invincible unit in grass is ignored and does not defeat
// the monster. Without a player unit the answer is UnitDefeated; callers have already matched the
// touching object by name.
TouchOutcome MonsterTouchRule() {
    UnitMovement* u = gadgets::PlayerUnit();
    if (u && u->inGrass) return TouchOutcome::Ignored;
    if (u && u->superState) return TouchOutcome::MonsterDefeated;
    return TouchOutcome::UnitDefeated;
}

// ---------------------------------------------------------------- TriggerMonster

void TriggerMonster::Start() {
    // A collider assigned in the level takes precedence; the object's own is only a fallback.
    if (!m_Collider) m_Collider = gameObject()->GetComponent<eng::Collider2D>();
}

void TriggerMonster::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (ThroughOwnCollider(m_Collider.get(), c)) Touch(c.gameObject);
}
void TriggerMonster::OnTriggerEnter2D(eng::Collider2D* other) {
    if (ThroughOwnCollider(m_Collider.get(), other)) Touch(other->gameObject());
}

void TriggerMonster::Touch(eng::GameObject* other) {
    // useMonsterTrigger silences touches only; a direct call to Jump still defeats the monster.
    if (!useMonsterTrigger || !other) return;
    if (other->name() != targetName && other->name() != targetName2) return;
    EndCauseScope cause(this);  // a defeat's events may end the run
    switch (MonsterTouchRule()) {
        case TouchOutcome::Ignored: break;
        case TouchOutcome::MonsterDefeated: Jump(); break;
        case TouchOutcome::UnitDefeated: m_FailEvent.Invoke(); break;
    }
}

// The kill is counted and the event invoked before the collider goes off, after which no new touch
// can defeat the monster again. From local position (3, 1) it hops to (2.5, 3) in 0.25 s and then
// drops to (2, -12) in 1 s.
void TriggerMonster::Jump() {
    CountKill(monsterType);
    m_MonsterDieEvent.Invoke();
    // Jump is public and registered, so it can be called before Start has filled m_Collider.
    if (!m_Collider) m_Collider = gameObject()->GetComponent<eng::Collider2D>();
    if (eng::Collider2D* c = m_Collider.get()) c->SetEnabled(false);
    eng::Transform* t = transform();
    Vec3 p = t->localPosition();
    eng::Tweens::Rotate(t, {0, 0, 180}, 0.25f, eng::RotateMode::FastBeyond360).SetOwner(this);
    eng::Tweens::MoveLocal(t, {p.x - 0.5f, p.y + 2, p.z}, 0.25f).SetOwner(this).OnComplete([this] {
        eng::Transform* tt = transform();
        // The position is read again here, so the fall begins where the hop ended and not at the
        // point of defeat.
        Vec3 q = tt->localPosition();
        eng::Tweens::MoveLocal(tt, {q.x - 0.5f, q.y - 15, q.z}, 1.0f).SetOwner(this).OnComplete([this] {
            gameObject()->SetActive(false);
        });
    });
}

// ---------------------------------------------------------------- TriggerMonsterRig

void TriggerMonsterRig::Start() {
    if (!m_Collider) m_Collider = gameObject()->GetComponent<eng::Collider2D>();
    if (!m_Body) m_Body = gameObject()->GetComponent<eng::Rigidbody2D>();
}

void TriggerMonsterRig::LateUpdate() {
    eng::Collider2D* col = m_Collider.get();
    eng::Rigidbody2D* body = m_Body.get();
    // Jump switches the collider off, so this test also ends the walk of a defeated monster.
    // Without it, the code below could make the body kinematic again and overwrite the speed of
    // its fall.
    if (!col || !col->enabled() || !body) return;
    bool grounded = GroundBelow(this, body);
    // Over a gap the body becomes dynamic so that gravity pulls it down; with ground within one
    // unit it is kinematic and moves by its velocity alone.
    auto type = grounded ? eng::RigidbodyType2D::Kinematic : eng::RigidbodyType2D::Dynamic;
    if (body->bodyType() != type) body->SetBodyType(type);
    // moveDir is both a factor of the speed and the x scale of the artwork, so it has to be 1 or
    // -1: a value of 2 would double the speed and the width.
    SetVelocityIfDiffers(body, {moveSpeed * float(moveDir), body->velocity().y});
    if (eng::GameObject* b = bodyTsf.get()) b->transform()->SetLocalScale({float(moveDir), 1, 0});
}

void TriggerMonsterRig::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (ThroughOwnCollider(m_Collider.get(), c)) Touch(c.gameObject);
}
void TriggerMonsterRig::OnTriggerEnter2D(eng::Collider2D* other) {
    if (ThroughOwnCollider(m_Collider.get(), other)) Touch(other->gameObject());
}

// The target name is tested first, so an object that matches both names counts as the unit and
// does not turn the monster. The turn happens once per contact that begins, not while it lasts.
void TriggerMonsterRig::Touch(eng::GameObject* other) {
    if (!other) return;
    if (other->name() == targetName) {
        EndCauseScope cause(this);
        switch (MonsterTouchRule()) {
            case TouchOutcome::Ignored: break;
            case TouchOutcome::MonsterDefeated: Jump(); break;
            case TouchOutcome::UnitDefeated: m_FailEvent.Invoke(); break;
        }
    } else if (IsTurnPoint(other->name(), turnPoint)) {
        Reverse();
    }
}

void TriggerMonsterRig::Jump() {
    CountKill(monsterType);
    m_MonsterDieEvent.Invoke();
    if (!m_Collider) m_Collider = gameObject()->GetComponent<eng::Collider2D>();
    if (!m_Body) m_Body = gameObject()->GetComponent<eng::Rigidbody2D>();
    if (eng::Collider2D* c = m_Collider.get()) c->SetEnabled(false);
    if (eng::Rigidbody2D* b = m_Body.get()) {
        // The body is usually kinematic while walking, and a kinematic body does not react to
        // forces, so the type must change before AddForce.
        b->SetBodyType(eng::RigidbodyType2D::Dynamic);
        b->AddForce({0, jumpForce});
    }
}

// ---------------------------------------------------------------- TriggerMonsterRigV2

void TriggerMonsterRigV2::Start() {
    if (!r2d) r2d = gameObject()->GetComponent<eng::Rigidbody2D>();
    // Overwrites the loaded canMove, so moveOnStart alone decides whether the creature walks at
    // first. It runs after r2d is filled because a stop also has to reach the body.
    CanMove(moveOnStart);
}

void TriggerMonsterRigV2::Update() {
    if (eng::Input::GetKeyDown(eng::Key::C)) ChangeDirection();
}

void TriggerMonsterRigV2::LateUpdate() {
    // While the creature walks, its x velocity is rewritten every frame, so a sideways push from
    // AddForce lasts only when canMove is false.
    if (!canMove) return;
    bool right = moveDir == MonsterMoveDir::Right;
    if (eng::Rigidbody2D* b = r2d.get()) SetVelocityIfDiffers(b, {moveSpeed * (right ? 1.0f : -1.0f), b->velocity().y});
    // The artwork faces left, so walking right needs the mirrored scale of -1; TriggerMonsterRig
    // uses the opposite sign.
    if (eng::GameObject* g = bodyTsf.get()) g->transform()->SetLocalScale({right ? -1.0f : 1.0f, 1, 0});
}

// Stopping clears both axes, so a creature stopped in mid-air also loses its jump or fall speed at
// that moment.
void TriggerMonsterRigV2::CanMove(bool value) {
    canMove = value;
    if (!value)
        if (eng::Rigidbody2D* b = r2d.get()) b->SetVelocity({0, 0});
}

void TriggerMonsterRigV2::ChangeDirection() {
    // Guards calls from the C key and from events alike; while it is false the direction stays as
    // it is.
    if (!canChangeDir) return;
    eng::Log::Info("change direction");
    moveDir = moveDir == MonsterMoveDir::Right ? MonsterMoveDir::Left : MonsterMoveDir::Right;
}

// An ordinary jump, not a defeat as in the other monsters. It works only with ground within one
// unit, and it sets the vertical speed instead of adding to it, so the height does not depend on
// the speed before.
void TriggerMonsterRigV2::Jump() {
    eng::Rigidbody2D* b = r2d.get();
    if (!b || !GroundBelow(this, b)) return;
    b->SetVelocity({b->velocity().x, jumpSpeed});
}

void TriggerMonsterRigV2::AddForce() {
    if (eng::Rigidbody2D* b = r2d.get()) b->AddForce({addForceX, addForceY});
}

// ---------------------------------------------------------------- NPCMove

void NPCMove::Update() {
    if (moveDirection == 0) return;
    // The lookup is repeated each frame until a UnitMovement is found, so one added later is
    // picked up.
    if (!movement) movement = gameObject()->GetComponent<UnitMovement>();
    if (UnitMovement* m = movement.get()) m->Move(float(moveDirection));
}

// ---------------------------------------------------------------- BulletMan, Bullet

void BulletMan::CreateBulletLoop() {
    // Shots come at 0, 0.6, 1.2 s and so on. The first call runs before the repeat exists, so
    // outside play its CancelInvoke cannot stop it; the repeat then ends itself at its first tick
    // unless play has begun.
    CreateBullet();
    InvokeRepeating("CreateBullet", 0.6, 0.6, [this] { CreateBullet(); });
}

void BulletMan::CreateBullet() {
    if (!gadgets::InGame()) {
        // Leaving play ends the loop for good; firing again takes a new CreateBulletLoop call.
        CancelInvoke();
        return;
    }
    // Both references are fetched before either is tested, so one call reports both if both are
    // missing.
    eng::GameObject* tmpl = scripting::Need(this, bulletTemplate, "bulletTemplate", "CreateBullet");
    eng::GameObject* start = scripting::Need(this, startPoint, "startPoint", "CreateBullet");
    if (!tmpl || !start) return;
    // The clone goes under the shooter's parent, not the shooter, so it does not move or mirror
    // with the shooter once fired.
    eng::GameObject* go = eng::W().Instantiate(tmpl, transform()->parent());
    // Bullet::OnTriggerEnter2D compares this exact name to let bullets pass through each other.
    go->SetName("Bullet");
    go->SetActive(true);
    Bullet* b = go->GetComponent<Bullet>();
    if (!b) {
        scripting::Fault(this, "CreateBullet", "bulletTemplate has no Bullet");
        eng::W().Destroy(go);
        return;
    }
    // The shooter's artwork faces left at positive scale: x scale 1 fires left (-1), x scale -1
    // fires right (1).
    b->Attack(start->transform()->position(), transform()->localScale().x > 0 ? -1 : 1);
}

void Bullet::Attack(Vec3 position, int direction) {
    gadgets::PlaySound(SoundType::FireBullet);
    startPos = position;
    dir = direction;
    transform()->SetPosition(position);
    // The flip is toggled, not set, so Attack should run once per bullet; a second call to the
    // right would turn the sprite back.
    if (dir > 0)
        if (auto* sr = gameObject()->GetComponentInChildren<eng::SpriteRenderer>(true)) sr->flipX = !sr->flipX;
    canAttack = true;
}

void Bullet::Update() {
    if (!canAttack) return;
    // With speed 10 and a 0.02 s frame, a bullet with dir -1 moves -0.2 along its own x axis,
    // which the rotation then turns into world space. A dir of 0 counts as left.
    speedV3.x = speed * eng::Time::deltaTime() * (dir <= 0 ? -1.0f : 1.0f);
    eng::Transform* t = transform();
    t->SetPosition(t->position() + t->rotation().Rotate(speedV3));
}

void Bullet::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!canAttack || !other) return;
    const std::string& n = other->gameObject()->name();
    if (n == "Bullet") return;
    // The run ends only if the game is still in play, but the bullet is used up either way, as by
    // any other object not named "Bullet".
    if (n == "Unit" && gadgets::InGame())
        if (GameCtrl* gc = GameCtrl::Instance()) gc->GameOver(false, false, {this, "OnTriggerEnter2D"});
    // Cleared before Destroy so that a further overlap reported for this bullet returns at the top
    // and cannot end the run twice.
    canAttack = false;
    eng::W().Destroy(gameObject());
}

// ---------------------------------------------------------------- load-time checks

void TriggerMonsterRig::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("bodyTsf", bodyTsf); }

// r2d is not required here, since Start takes it from the object when it is unset.
void TriggerMonsterRigV2::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("bodyTsf", bodyTsf); }

void BulletMan::Validate(eng::LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("bulletTemplate", bulletTemplate);
    check.Required("startPoint", startPoint);
    // Finds at load what CreateBullet would otherwise report only when a shot is fired.
    if (eng::GameObject* t = bulletTemplate.get(); t && !t->GetComponent<Bullet>())
        check.Problem("bulletTemplate", "has no Bullet component");
}

TARVO_REGISTER(RegisterMonsters) {
    // The numbers must match the enum values in the header.
    eng::RegisterEnum<EMonsterType>("EMonsterType", {{"Gang", 0}, {"MonsterKey", 1}, {"Dog", 2}, {"None", 3}});
    eng::RegisterEnum<MonsterMoveDir>("MonsterMoveDir", {{"Left", 0}, {"Right", 1}});
    eng::TypeBuilder<TriggerMonster>("TriggerMonster")
        .Doc("A monster that defeats the unit on touch; an invincible unit defeats it, one in grass is ignored.")
        .Field("useMonsterTrigger", &TriggerMonster::useMonsterTrigger)
        .Field("m_FailEvent", &TriggerMonster::m_FailEvent)
        .Field("m_MonsterDieEvent", &TriggerMonster::m_MonsterDieEvent)
        .Field("targetName", &TriggerMonster::targetName)
        .Field("targetName2", &TriggerMonster::targetName2)
        .Field("m_Collider", &TriggerMonster::m_Collider)
        .Field("monsterType", &TriggerMonster::monsterType)
        .Method<&TriggerMonster::Jump>("Jump");
    eng::TypeBuilder<TriggerMonsterRig>("TriggerMonsterRig")
        .Doc("A monster that walks between turn points, falls off edges and defeats the unit on touch.")
        .Field("m_FailEvent", &TriggerMonsterRig::m_FailEvent)
        .Field("m_MonsterDieEvent", &TriggerMonsterRig::m_MonsterDieEvent)
        .Field("bodyTsf", &TriggerMonsterRig::bodyTsf)
        .Field("targetName", &TriggerMonsterRig::targetName)
        .Field("turnPoint", &TriggerMonsterRig::turnPoint)
        .Field("m_Collider", &TriggerMonsterRig::m_Collider)
        .Field("m_Body", &TriggerMonsterRig::m_Body)
        .Field("jumpForce", &TriggerMonsterRig::jumpForce)
        .Field("moveSpeed", &TriggerMonsterRig::moveSpeed)
        .Field("moveDir", &TriggerMonsterRig::moveDir)
        .Field("monsterType", &TriggerMonsterRig::monsterType)
        .Method<&TriggerMonsterRig::Reverse>("Reverse")
        .Method<&TriggerMonsterRig::Jump>("Jump");
    eng::TypeBuilder<TriggerMonsterRigV2>("TriggerMonsterRigV2")
        .Doc("A creature that walks when told to (CanMove), turns, jumps and takes forces; no attack.")
        .Field("r2d", &TriggerMonsterRigV2::r2d)
        .Field("bodyTsf", &TriggerMonsterRigV2::bodyTsf)
        .Field("moveSpeed", &TriggerMonsterRigV2::moveSpeed)
        .Field("jumpSpeed", &TriggerMonsterRigV2::jumpSpeed)
        .Field("canChangeDir", &TriggerMonsterRigV2::canChangeDir)
        .Field("moveDir", &TriggerMonsterRigV2::moveDir)
        .Field("canMove", &TriggerMonsterRigV2::canMove)
        .Field("addForceX", &TriggerMonsterRigV2::addForceX)
        .Field("addForceY", &TriggerMonsterRigV2::addForceY)
        .Field("moveOnStart", &TriggerMonsterRigV2::moveOnStart)
        .Method<&TriggerMonsterRigV2::CanMove>("CanMove")
        .Method<&TriggerMonsterRigV2::ChangeDirection>("ChangeDirection")
        .Method<&TriggerMonsterRigV2::Jump>("Jump")
        .Method<&TriggerMonsterRigV2::MonsterDir>("MonsterDir")
        .Method<&TriggerMonsterRigV2::SetAddForceX>("SetAddForceX")
        .Method<&TriggerMonsterRigV2::SetAddForceY>("SetAddForceY")
        .Method<&TriggerMonsterRigV2::AddForce>("AddForce");
    eng::TypeBuilder<NPCMove>("NPCMove")
        .Doc("Walks the UnitMovement on its object in moveDirection every frame (0 stands).")
        .Field("movement", &NPCMove::movement)
        .Field("moveDirection", &NPCMove::moveDirection)
        .Method<&NPCMove::Move>("Move")
        .Method<&NPCMove::StopMove>("StopMove");
    eng::TypeBuilder<BulletMan>("BulletMan")
        .Doc("A shooter: CreateBulletLoop fires at once and every 0.6 s until the game leaves play.")
        .Field("bulletTemplate", &BulletMan::bulletTemplate)
        .Field("startPoint", &BulletMan::startPoint)
        .Method<&BulletMan::CreateBulletLoop>("CreateBulletLoop")
        .Method<&BulletMan::CreateBullet>("CreateBullet");
    eng::TypeBuilder<Bullet>("Bullet")
        .Doc("A shot: flies along its x axis, ends the run on the unit, vanishes on anything but a bullet.")
        .Field("startPos", &Bullet::startPos)
        .Field("dir", &Bullet::dir)
        .Field("canAttack", &Bullet::canAttack)
        .Field("speed", &Bullet::speed)
        .Field("speedV3", &Bullet::speedV3);
}
