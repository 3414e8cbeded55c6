/*
 * Turns the arrival of a named object into a won level. Collisions and triggers both lead to
 * Arrive, which checks the name and calls TriggerResult; that marks the game over at once, and
 * ShowDialog then steps through the bubbles by timer before it calls GameOver. ResetTarget puts
 * bubbles, index and arrow back but leaves gameState alone.
 */
#include "gadgets/TargetCtrl.h"

#include "actors/UnitMovement.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"

void TargetCtrl::Start() {
    for (auto& d : dialogObjs)
        if (d) d->SetActive(false);
    if (tipArrowRoot) {
        eng::Transform* t = tipArrowRoot->transform();
        // Read before the tween starts, while the arrow is still at its resting place.
        arrowRest_ = t->localPosition();
        arrowRestKnown_ = true;
        eng::Tweens::MoveLocal(t, {-0.36f, 0.8f, 1}, 0.5f).SetLoops(-1, eng::LoopType::Restart);
    }
}

void TargetCtrl::OnCollisionEnter2D(const eng::Collision2D& c) { Arrive(c.gameObject); }

void TargetCtrl::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other) Arrive(other->gameObject());
}

void TargetCtrl::Arrive(eng::GameObject* other) {
    if (!other) return;
    const std::string& n = other->name();
    // The second name takes part only when it is set.
    if (n == targetName || (!targetName2.empty() && n == targetName2)) TriggerResult();
}

void TargetCtrl::TriggerResult() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || gc->RunOver()) return;
    int n = eng::Services::Get().random().Range(0, 7);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio("Success" + std::to_string(n), false, 1);
    if (UnitMovement* u = gc->curUnit.get(); u && u->CanControl()) u->SetAimSpeed(0);
    gc->gameState = EGameState::GameOver;
    // Captured now because GameOver is called from a later timer step, outside the scope that
    // brought the unit here.
    endCause_ = EndCauseScope::Current();
    ShowDialog();
    if (tipArrowRoot) tipArrowRoot->SetActive(false);
}

void TargetCtrl::ShowDialog() {
    // Bubbles 0, 1 and 2 appear at 0, 0.5 and 1 s and GameOver follows at 1.5 s. Missing bubbles
    // or texts are skipped without shortening that time.
    if (curDialogIndex_ < 3) {
        size_t i = size_t(curDialogIndex_);
        if (i < dialogObjs.size() && dialogObjs[i]) dialogObjs[i]->SetActive(true);
        if (i < dialogTexts.size() && dialogTexts[i]) {
            Localization* loc = Localization::Instance();
            // Gives dialog00, dialog01 and dialog02; without a Localization the key itself is
            // shown.
            std::string key = "dialog0" + std::to_string(curDialogIndex_);
            dialogTexts[i]->text = loc ? loc->GetString(key) : key;
        }
        ++curDialogIndex_;
        Invoke("ShowDialog", 0.5, [this] { ShowDialog(); });
        return;
    }
    EndCauseScope cause(endCause_);  // the dialog runs on after whatever brought the unit here
    if (GameCtrl* gc = GameCtrl::Instance()) gc->GameOver(true, false, {this, "ShowDialog"});
}

void TargetCtrl::ResetTarget() {
    // Drops the pending step first, which would otherwise reopen a bubble after the reset.
    CancelInvoke("ShowDialog");
    for (auto& d : dialogObjs)
        if (d) d->SetActive(false);
    curDialogIndex_ = 0;
    if (tipArrowRoot) tipArrowRoot->SetActive(true);
}

void DialogSpriteCtrl::Start() {
    auto* sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    GameCtrl* gc = GameCtrl::Instance();
    // With no standard sprite set, the bubble keeps its own.
    if (sr && gc && !gc->normalSprite.empty()) sr->sprite = gc->normalSprite;
}

TARVO_REGISTER(RegisterTargetCtrl) {
    eng::TypeBuilder<TargetCtrl>("TargetCtrl")
        .Doc("The level goal: when targetName (or targetName2) arrives, three bubbles talk and the level is won.")
        .Field("targetName", &TargetCtrl::targetName)
        .Field("targetName2", &TargetCtrl::targetName2)
        .Field("dialogObjs", &TargetCtrl::dialogObjs)
        .Field("dialogTexts", &TargetCtrl::dialogTexts)
        .Field("tipArrowRoot", &TargetCtrl::tipArrowRoot)
        .Method<&TargetCtrl::ResetTarget>("ResetTarget")
        .Method<&TargetCtrl::TriggerResult>("TriggerResult")
        .Method<&TargetCtrl::ShowDialog>("ShowDialog");
    eng::TypeBuilder<DialogSpriteCtrl>("DialogSpriteCtrl").Doc("A speech bubble: takes the game's bubble sprite when it starts.");
}
