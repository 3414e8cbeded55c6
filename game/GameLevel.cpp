/*
 * Runs the level's side of a round: where the unit starts, which checkpoint it took last, how the
 * round ends, and a puzzle of typed marks. GameCtrl is the shared state: a touched flag writes its
 * index there, and the level reads it back to choose the next start position. The end actions play
 * their motion on the unit and report to GameCtrl::GameOver with themselves and a cause name. The
 * victory chain is spread over tween callbacks, so it carries its cause along from the first step
 * to the last. The registration at the end publishes fields and methods by name.
 */
#include "game/GameLevel.h"

#include "actors/UnitAnimation.h"
#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"

using eng::Vec3;

// ---------------------------------------------------------------- GameLevel

void GameLevel::CollectFlags() {
    // The order in which the children are found becomes the checkpoint numbering, so it has to be
    // the same each time the level is loaded for a kept index to mean the same flag.
    std::vector<LevelFlag*> flags;
    gameObject()->GetComponentsInChildren(flags);
    flagArray.clear();
    for (LevelFlag* f : flags) flagArray.push_back(f);
}

// Prefers the last checkpoint, then posTsf, then the origin. Flags are collected here when the
// position is asked for before Start has run.
Vec3 GameLevel::GetStartPos() {
    if (flagArray.empty()) CollectFlags();
    GameCtrl* gc = GameCtrl::Instance();
    // With no controller the index is -1, which fails the range test below and leads to the
    // ordinary start point.
    int idx = gc ? gc->curLevelFlagIndex : -1;
    if (idx >= 0 && idx < int(flagArray.size()) && flagArray[size_t(idx)]) return flagArray[size_t(idx)]->transform()->position();
    if (posTsf) return posTsf->transform()->position();
    return {};
}

Vec3 GameLevel::GetTargetPos() const { return posTarget ? posTarget->transform()->position() : Vec3{}; }

void GameLevel::Start() {
    // Only the marker is switched off; GetTargetPos still reads its position afterwards.
    if (posTarget) posTarget->SetActive(false);
    CollectFlags();
    // curIndex must equal the place in flagArray, because Touch stores the one and GetStartPos
    // looks up the other.
    for (size_t i = 0; i < flagArray.size(); ++i)
        if (flagArray[i]) flagArray[i]->curIndex = int(i);
    GameCtrl* gc = GameCtrl::Instance();
    if (gc) eng::Log::Error(EGameStateName(gc->gameState), false);
    UnitMovement* unit = gc ? gc->curUnit.get() : nullptr;
    if (!unit) return;
    // If both directions are set, left wins.
    if (startMoveLeft) unit->Move(-1);
    else if (startMoveRight) unit->Move(1);
}

// ---------------------------------------------------------------- LevelFlag

void LevelFlag::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other) Touch(other->gameObject());
}

// Solid contacts count just like triggers, so a flag works with either kind of collider.
void LevelFlag::OnCollisionEnter2D(const eng::Collision2D& c) { Touch(c.gameObject); }

void LevelFlag::Touch(eng::GameObject* other) {
    if (!other) return;
    eng::Log::Error("flag " + other->name(), false);
    // The match is on the exact object name, so renaming the unit's object without changing
    // targetName stops the flag from being taken.
    if (other->name() != targetName) return;
    if (GameCtrl* gc = GameCtrl::Instance()) gc->curLevelFlagIndex = curIndex;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio(SoundType::PickFlag);
    // The object is deactivated, not destroyed, so its entry in flagArray can still supply the
    // start position.
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- EventResult

void EventResult::Result(bool result) {
    if (result) Win();
    else Lose();
}

// The RunOver test lets only the first end count: a win after the run is over does nothing.
void EventResult::Win() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || gc->RunOver()) return;
    eng::Log::Error("you win", false);
    gc->gameState = EGameState::GameOver;
    gc->GameOver(true, false, {this, "Win"});
}

// Stops a unit that can still be controlled, then leaves the motion and the GameOver call to
// FailJump. The cause reported for such a loss is therefore "FailJump", not "Lose".
void EventResult::Lose() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || gc->RunOver()) return;
    eng::Log::Error("you lose", false);
    if (UnitMovement* u = gc->curUnit.get(); u && u->CanControl()) u->SetAimSpeed(0);
    gc->gameState = EGameState::GameOver;
    FailJump();
}

void EventResult::FailJump() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    if (UnitMovement* u = gc->curUnit.get()) {
        // With its collider off the unit no longer lands on anything, so after the upward push it
        // falls through the level.
        if (auto* box = u->C2D()) box->SetEnabled(false);
        if (auto* rig = u->Rig()) rig->SetVelocity({0, 20});
    }
    gc->GameOver(false, false, {this, "FailJump"});
}

// Slides the unit by failDown from where it is, 15 units down by default, over one second.
// GameOver is called at once, not when the tween ends, and also when there is no unit.
void EventResult::FailDown() {
    if (!unitTsf) Init();  // the fall needs the unit's animated child
    if (unitTsf) eng::Tweens::Move(unitTsf->transform(), unitTsf->transform()->position() + failDown, 1);
    if (GameCtrl* gc = GameCtrl::Instance()) gc->GameOver(false, false, {this, "FailDown"});
}

// Looks up the goal position and the unit's animated object. Whatever cannot be found keeps its
// earlier value.
void EventResult::Init() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    if (GameLevel* lvl = gc->curGameLevel.get()) targetPos = lvl->GetTargetPos();
    if (UnitAnimation* a = gc->curUnitAnimation.get()) unitTsf = a->gameObject();
}

void EventResult::Jump() {
    Init();
    // Saved now because Down runs from a later tween callback, when the current cause is no longer
    // the one that started the chain.
    jumpCause_ = EndCauseScope::Current();
    // Without a unit the chain ends here, so neither Rot nor Down is called.
    if (!unitTsf) {
        eng::Log::Error("EventResult.Jump: no unit to move");
        return;
    }
    // The callback holds a Ref instead of a bare this and goes on only if the component still
    // resolves when the tween completes.
    eng::Ref<EventResult> self = this;
    eng::Tweens::Jump(unitTsf->transform(), targetPos + jump, 1, 1, jiumpTime).OnComplete([self] {
        if (EventResult* r = self.get()) r->Rot();
    });
}

void EventResult::Rot() {
    if (!unitTsf) Init();
    if (!unitTsf) return;
    eng::Ref<EventResult> self = this;
    // 720 degrees about z is two full turns, hence the mode that allows rotation beyond 360.
    eng::Tweens::Rotate(unitTsf->transform(), {0, 0, 720}, rotTime, eng::RotateMode::FastBeyond360).OnComplete([self] {
        if (EventResult* r = self.get()) r->Down();
    });
}

// Last step of the chain: the unit moves to the goal and shrinks to nothing at the same time. The
// win is reported without waiting for these tweens, and even if there is no unit.
void EventResult::Down() {
    if (!unitTsf) Init();
    if (unitTsf) {
        eng::Tweens::Move(unitTsf->transform(), targetPos + down, downTime);
        eng::Tweens::Scale(unitTsf->transform(), 0.0f, downTime);
    }
    // Reached from the jump's tweens, after the trigger that started it has returned: its cause holds.
    EndCauseScope cause(jumpCause_);
    // Cleared so that a later Down without a Jump does not report an old cause.
    jumpCause_ = {};
    if (GameCtrl* gc = GameCtrl::Instance()) gc->GameOver(true, false, {this, "Down"});
}

// ---------------------------------------------------------------- MarkGamePlay

void MarkGamePlay::Changed() {
    // Runs after each edit and needs an exact match. With target "?!", typing ? and ! fires the
    // event; one more ? gives "?!?" and does not; deleting it restores "?!" and fires again.
    if (displayObj && !displayObj->activeSelf()) displayObj->SetActive(true);
    if (textMesh) textMesh->text = curStr;
    if (curStr == targetStr) m_FinishEvent.Invoke();
}

void MarkGamePlay::AddQMark() {
    curStr += "?";
    Changed();
}

void MarkGamePlay::AddTMark() {
    curStr += "!";
    Changed();
}

// On an empty text nothing is removed, but the display is still refreshed and the comparison made.
void MarkGamePlay::DelStr() {
    if (!curStr.empty()) curStr.pop_back();
    Changed();
}

// The registered names are strings apart from the C++ ones, so renaming a member does not rename
// what is published; keep both in step.
TARVO_REGISTER(RegisterGameLevel) {
    eng::TypeBuilder<GameLevel>("GameLevel")
        .Doc("Root of every level: start and goal points, camera limits, which buttons show, per-level physics.")
        .Field("posTsf", &GameLevel::posTsf)
        .Field("posTarget", &GameLevel::posTarget)
        .Field("boundaryLeft", &GameLevel::boundaryLeft)
        .Field("boundaryRight", &GameLevel::boundaryRight)
        .Field("showLeftButton", &GameLevel::showLeftButton)
        .Field("showRightButton", &GameLevel::showRightButton)
        .Field("showJumpButton", &GameLevel::showJumpButton)
        .Field("startMoveLeft", &GameLevel::startMoveLeft)
        .Field("startMoveRight", &GameLevel::startMoveRight)
        .Field("queriesHitTriggers", &GameLevel::queriesHitTriggers)
        .Field("cameraRotZ", &GameLevel::cameraRotZ)
        .Field("useCircleCollider", &GameLevel::useCircleCollider);
    eng::TypeBuilder<LevelFlag>("LevelFlag")
        .Doc("A checkpoint: taken when targetName touches it.")
        .Field("targetName", &LevelFlag::targetName)
        .Method<&LevelFlag::Init>("Init");
    // targetPos and unitTsf are left out because Init fills them from the running game.
    eng::TypeBuilder<EventResult>("EventResult")
        .Doc("Level-end actions: Win, Lose (hop and fall through), FailJump, FailDown, the victory chain Jump -> Rot -> Down.")
        .Field("jump", &EventResult::jump)
        .Field("down", &EventResult::down)
        .Field("failDown", &EventResult::failDown)
        .Field("jiumpTime", &EventResult::jiumpTime)
        .Field("downTime", &EventResult::downTime)
        .Field("rotTime", &EventResult::rotTime)
        .Method<&EventResult::Result>("Result")
        .Method<&EventResult::Win>("Win")
        .Method<&EventResult::Lose>("Lose")
        .Method<&EventResult::FailJump>("FailJump")
        .Method<&EventResult::FailDown>("FailDown")
        .Method<&EventResult::Init>("Init")
        .Method<&EventResult::Jump>("Jump")
        .Method<&EventResult::Rot>("Rot")
        .Method<&EventResult::Down>("Down");
    eng::TypeBuilder<MarkGamePlay>("MarkGamePlay")
        .Doc("Typed-sequence puzzle: ? and ! marks; m_FinishEvent when the text equals targetStr.")
        .Field("m_FinishEvent", &MarkGamePlay::m_FinishEvent)
        .Field("targetStr", &MarkGamePlay::targetStr)
        .Field("displayObj", &MarkGamePlay::displayObj)
        .Field("textMesh", &MarkGamePlay::textMesh)
        .Method<&MarkGamePlay::AddQMark>("AddQMark")
        .Method<&MarkGamePlay::AddTMark>("AddTMark")
        .Method<&MarkGamePlay::DelStr>("DelStr");
}
