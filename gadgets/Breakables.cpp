/*
 * Level objects that break or react to touch. A wall counts hits and then breaks its bricks, and
 * each brick throws its pieces, which leave it and remove themselves later. A lever switches sides
 * and raises the events bound to it, while a colour wall steps through three colours as matching
 * boxes touch it and finally starts its move. The Validate methods report bad set-ups at load
 * time, and the registration at the end gives assets the names of fields and operations.
 */
#include "gadgets/Breakables.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "scripting/Check.h"
#include "game/AchievementData.h"
#include "game/RunEnd.h"
#include "engine/render/SpriteRenderer.h"
#include "scripting/TweenEvents.h"

using eng::Vec2;

// ---------------------------------------------------------------- bricks

void BrickPrice::ShowPrice(float vel_x, float vel_y) {
    // The piece must leave the brick first: Broken destroys the brick right after the throw, and a
    // piece still below it would go too, before desTime has passed.
    eng::GameObject* go = gameObject();
    go->transform()->SetParent(nullptr, true);
    go->SetActive(true);
    // A body set in the asset is used as it is and only a missing one is looked up. A piece
    // without any body is not thrown, but is still removed after desTime.
    if (!m_body) m_body = go->GetComponent<eng::Rigidbody2D>();
    if (eng::Rigidbody2D* b = m_body.get()) b->SetVelocity({vel_x, vel_y});
    eng::W().Destroy(go, desTime);
}

void BrokenBrick::Broken() {
    // Piece i takes entry i: the first two fly up at 12, to the right and to the left, the next
    // two at 8. The throw reads this table, not velList.
    static constexpr Vec2 kVelocities[kMaxPieces] = {{3, 12}, {-3, 12}, {3, 8}, {-3, 8}};
    for (const Vec2& v : kVelocities) velList.push_back(v);
    if (priceList.size() > size_t(kMaxPieces))
        scripting::Fault(this, "Broken", "priceList has " + std::to_string(priceList.size()) + " pieces, only 4 fly");
    // Empty slots are skipped but keep their number, so the other pieces' directions do not shift.
    for (size_t i = 0; i < priceList.size() && i < size_t(kMaxPieces); ++i)
        if (BrickPrice* p = priceList[i].get()) p->ShowPrice(kVelocities[i].x, kVelocities[i].y);
    gadgets::PlaySound(SoundType::BrickBroken);
    transform()->SetParent(nullptr, true);
    eng::W().Destroy(gameObject());
}

// ---------------------------------------------------------------- wall

void BrokenSouthWall::HitWall() {
    // Sound and count come before the test below, so hits on a wall that is already breaking still
    // do both.
    gadgets::PlaySound(SoundType::HitWall);
    ++curHitCount;
    // With needHitCount 3, counts 1 and 2 end here and 3 goes on. With 0 or 1 the first hit is
    // enough.
    if (curHitCount < needHitCount || broken_) return;
    broken_ = true;  // a wall breaks once, however often it is hit afterwards
    gadgets::CountAchievement(AchievementType::KnockWall2);
    // Switched off before the bricks go, because a wall breaking one by one stays in the world
    // until its last brick is done and would block the way meanwhile.
    if (eng::BoxCollider2D* c = m_boxCollider.get()) c->SetEnabled(false);
    if (isBrokenAll) BrokenAll();
    else BrokenOneByOne();
}

// Also an operation that assets can bind: called that way, it breaks the bricks without regard to
// the hit count.
void BrokenSouthWall::BrokenAll() {
    for (auto& b : brickList)
        if (BrokenBrick* brick = b.get()) brick->Broken();
    eng::W().Destroy(gameObject());
}

void BrokenSouthWall::BrokenOneByOne() { StartCoroutine(BreakOneByOne()); }

eng::Routine BrokenSouthWall::BreakOneByOne() {
    // The first brick breaks a frame after the hit, not within the call that started the
    // coroutine.
    co_await eng::WaitFrame{};
    // The count is fixed here while slots are read afresh after each wait, so a brick that has
    // gone meanwhile is skipped. The list must not shrink while this runs.
    size_t n = brickList.size();
    for (size_t i = 0; i < n; ++i) {
        if (BrokenBrick* brick = brickList[i].get()) brick->Broken();
        // Waits after each slot, even an empty one or the last. Three bricks at 0.1 s break at
        // about 0, 0.1 and 0.2 s, and the wall goes at about 0.3 s.
        co_await eng::WaitSeconds{brokenInterval};
    }
    eng::W().Destroy(gameObject());
}

// ---------------------------------------------------------------- switch

void Switch::Start() { UpdateBar(); }

// The side's event is raised before curState changes and the common one after it. A handler of
// m_leftEvent therefore still finds Right, while one of m_commonEvent finds Left.
void Switch::ChangeState() {
    gadgets::PlaySound(SoundType::Switch);
    if (curState == SwitchState::Right) {
        InvokeAsCause(this, m_leftEvent);
        curState = SwitchState::Left;
    } else {
        InvokeAsCause(this, m_rightEvent);
        curState = SwitchState::Right;
    }
    InvokeAsCause(this, m_commonEvent);
    UpdateBar();
}

// Start calls this as well, so the bar matches the state before the first press. A lever without a
// bar still works; the load check reports it.
void Switch::UpdateBar() {
    if (eng::GameObject* bar = barTsf.get())
        bar->transform()->SetLocalEulerAngles(curState == SwitchState::Left ? leftRotate : rightRotate);
}

// ---------------------------------------------------------------- colour wall

void ThreeColorWall::OnCollisionEnter2D(const eng::Collision2D& c) { Touch(c.gameObject); }
// Solid and trigger contacts are treated alike, so boxes and target may use either kind of
// collider.
void ThreeColorWall::OnTriggerEnter2D(eng::Collider2D* other) { Touch(other->gameObject()); }

// Objects are told apart by their exact name, and other names are ignored. The numbers passed on
// are the steps at which each box is due: red 0, blue 1, green 2.
void ThreeColorWall::Touch(eng::GameObject* other) {
    if (!other) return;
    const std::string& n = other->name();
    if (n == targetName) ShowSpine();
    else if (n == boxRed) JudegeColorBox(0, other);
    else if (n == boxBlue) JudegeColorBox(1, other);
    else if (n == boxGreen) JudegeColorBox(2, other);
}

// An index above 2 is left alone without a message, while a negative one or one without a colour
// is a fault. Assets can set curIndex, so it may start at any value.
void ThreeColorWall::UpdateColor() {
    if (curIndex > 2) return;
    if (curIndex < 0 || size_t(curIndex) >= colors.size()) {
        scripting::Fault(this, "UpdateColor", "colors has no entry " + std::to_string(curIndex));
        return;
    }
    for (auto& r : spriteRenders)
        if (eng::SpriteRenderer* sr = r.get()) sr->color = colors[size_t(curIndex)];
}

// Leaves curIndex as it is, so after a wrong box the wall still waits for the same colour.
void ThreeColorWall::ShowSpine() {
    gadgets::PlaySound(SoundType::SpineOut);
    if (eng::GameObject* s = spineRoot.get()) s->SetActive(true);
}

// At curIndex 0 a blue box (1) brings out the spine, while a red one (0) is hidden and moves the
// wall to 1 with colors[1]. Green at step 2 plays wallMove instead, and curIndex stays at 2, the
// last colour it needs.
void ThreeColorWall::JudegeColorBox(int targetIndex, eng::GameObject* targetObj) {
    if (targetIndex != curIndex) {
        ShowSpine();
        return;
    }
    if (targetObj) targetObj->SetActive(false);
    PlayHideBoxSound();
    if (curIndex == 2) {
        if (EventMoveAdd* m = scripting::Need(this, wallMove, "wallMove", "JudegeColorBox")) m->Play();
    } else {
        ++curIndex;
        UpdateColor();
    }
}

void ThreeColorWall::PlayHideBoxSound() { gadgets::PlaySound(SoundType::PickFlag); }

// ---------------------------------------------------------------- load-time checks

void BrokenBrick::Validate(eng::LoadContext& ctx) const {
    // The same limit that Broken reports in play, found here as soon as the asset loads.
    scripting::Checker check(ctx);
    check.Slots("priceList", priceList);
    if (priceList.size() > size_t(kMaxPieces))
        check.Problem("priceList", "has " + std::to_string(priceList.size()) + " pieces; a brick has at most 4");
}

void BrokenSouthWall::Validate(eng::LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("m_boxCollider", m_boxCollider);
    check.Slots("brickList", brickList);
}

void Switch::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("barTsf", barTsf); }

void ThreeColorWall::Validate(eng::LoadContext& ctx) const {
    scripting::Checker check(ctx);
    // Steps 0 to 2 each read their own colour, so fewer than 3 would fail in UpdateColor partway
    // through.
    if (colors.size() < 3) check.Problem("colors", "has " + std::to_string(colors.size()) + " colours; the wall needs 3 (red, blue, green steps)");
    check.Slots("spriteRenders", spriteRenders);
    check.Required("spineRoot", spineRoot);
    check.Required("wallMove", wallMove);
}

// Assets refer to these strings, so renaming one breaks those that use it. Running state such as
// curHitCount, broken_ and curState is not listed, so assets cannot set it.
TARVO_REGISTER(RegisterBreakables) {
    eng::RegisterEnum<SwitchState>("SwitchState", {{"Left", 0}, {"Right", 1}});
    eng::TypeBuilder<BrickPrice>("BrickPrice")
        .Doc("A piece of a brick: thrown by BrokenBrick.Broken, destroyed desTime seconds later.")
        .Field("m_body", &BrickPrice::m_body)
        .Field("desTime", &BrickPrice::desTime);
    eng::TypeBuilder<BrokenBrick>("BrokenBrick")
        .Doc("A brick of up to four pieces (priceList) that fly up and apart when it breaks.")
        .Field("priceList", &BrokenBrick::priceList)
        .Method<&BrokenBrick::Broken>("Broken");
    eng::TypeBuilder<BrokenSouthWall>("BrokenSouthWall")
        .Doc("A wall that breaks after needHitCount hits: all bricks at once or one by one.")
        .Field("needHitCount", &BrokenSouthWall::needHitCount)
        .Field("brickList", &BrokenSouthWall::brickList)
        .Field("m_boxCollider", &BrokenSouthWall::m_boxCollider)
        .Field("brokenInterval", &BrokenSouthWall::brokenInterval)
        .Field("isBrokenAll", &BrokenSouthWall::isBrokenAll)
        .Method<&BrokenSouthWall::HitWall>("HitWall")
        .Method<&BrokenSouthWall::BrokenAll>("BrokenAll")
        .Method<&BrokenSouthWall::BrokenOneByOne>("BrokenOneByOne");
    eng::TypeBuilder<Switch>("Switch")
        .Doc("A lever: a press (or ChangeState) toggles it; m_rightEvent / m_leftEvent, then m_commonEvent.")
        .Field("m_commonEvent", &Switch::m_commonEvent)
        .Field("m_leftEvent", &Switch::m_leftEvent)
        .Field("m_rightEvent", &Switch::m_rightEvent)
        .Field("barTsf", &Switch::barTsf)
        .Method<&Switch::ChangeState>("ChangeState")
        .Method<&Switch::UpdateBar>("UpdateBar");
    eng::TypeBuilder<ThreeColorWall>("ThreeColorWall")
        .Doc("A colour wall: the push boxes pushBox_Red, _Blue, _Green in that order open it (wallMove).")
        .Field("colors", &ThreeColorWall::colors)
        .Field("spriteRenders", &ThreeColorWall::spriteRenders)
        .Field("spineRoot", &ThreeColorWall::spineRoot)
        .Field("wallMove", &ThreeColorWall::wallMove)
        .Field("curIndex", &ThreeColorWall::curIndex)
        .Field("targetName", &ThreeColorWall::targetName)
        .Method<&ThreeColorWall::UpdateColor>("UpdateColor")
        .Method<&ThreeColorWall::ShowSpine>("ShowSpine")
        .Method<&ThreeColorWall::PlayHideBoxSound>("PlayHideBoxSound");
}
