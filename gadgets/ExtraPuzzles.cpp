/*
 * Logic of several independent puzzles: a card pairing game, a letter code, a counter, a circuit
 * with three contacts and a coloured door. A call from outside changes the state, and the same
 * call checks whether the goal is now met and starts what follows. The cards need two classes
 * working together: a card passes the tap to its manager, which turns it up and decides about the
 * pair, and a card that has gone reports back through the manager's trigger.
 */
#include "gadgets/ExtraPuzzles.h"

#include "actors/UnitMovement.h"
#include "engine/reflect/Register.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"
#include "scripting/TriggerBase.h"
#include "scripting/TweenEvents.h"

using scripting::Need;

// ---------------------------------------------------------------- cards

void Ex12Card::TriggerOpenCard() {
    if (Ex12CardManager* m = Need(this, cardManager, "cardManager", "TriggerOpenCard")) m->OpenCard(this);
}

void Ex12Card::OpenCard() {
    if (eng::GameObject* face = Need(this, cardContentObj, "cardContentObj", "OpenCard")) face->SetActive(true);
}

void Ex12Card::ShowTrap() {
    // The sound plays even without trapObj, which is optional and not checked at load.
    gadgets::PlaySound(SoundType::SpineOut);
    if (eng::GameObject* t = trapObj.get()) t->SetActive(true);
}

void Ex12Card::HideCard() {
    // Set at once, while the object itself stays for another 0.2 seconds, so that the manager
    // ignores taps in between.
    hiding_ = true;
    Invoke("FinalHideCard", 0.2, [this] { FinalHideCard(); });
}

void Ex12Card::FinalHideCard() {
    // The card is inactive before the trigger is asked. A pair asks twice, once per card, and only
    // the second call finds both gone.
    gameObject()->SetActive(false);
    Ex12CardManager* m = Need(this, cardManager, "cardManager", "FinalHideCard", "the card goes uncounted");
    if (!m) return;
    if (TriggerBase* t = Need(m, m->finalEventTrigger, "finalEventTrigger", "FinalHideCard")) t->OnTrigger();
}

void Ex12CardManager::OpenCard(Ex12Card* card) {
    if (!card) {
        scripting::Fault(this, "OpenCard", "no card was given");
        return;
    }
    // A card on its way out must not be turned up again or become curCard.
    if (card->Hiding()) return;
    card->OpenCard();
    // Say a card numbered 3 waits. Tapping a 5 springs the trap on the 5 and leaves the 3 waiting;
    // tapping the other 3 hides both and clears curCard, so the next card starts a new pair.
    Ex12Card* waiting = curCard.get();
    if (!waiting || waiting->Hiding()) {
        curCard = card;
    } else if (waiting == card) {
        // Tapping the waiting card again is no pair with itself.
    } else if (waiting->cardNumber != card->cardNumber) {
        card->ShowTrap();
    } else {
        waiting->HideCard();
        card->HideCard();
        curCard = {};
    }
}

// ---------------------------------------------------------------- colour code

void Ex27::Add(char c) {
    curStr += c;
    JudgeResult();
}

void Ex27::JudgeResult() {
    // Looks anywhere in the letters so far, so wrong ones before the code do no harm: with target
    // rgbgrb, rrgbgrb matches from its second letter. The letters are not cleared here, so each
    // further one fires TrueEvent again.
    if (curStr.find(targetStr) != std::string::npos) InvokeAsCause(this, TrueEvent);
}

// ---------------------------------------------------------------- counter

void Ex30::AddCount() {
    ++curCount;
    UpdateNumber();
}

void Ex30::UpdateNumber() {
    if (eng::TextMesh* t = Need(this, numberTextMesh, "numberTextMesh", "UpdateNumber", "the count is not shown"))
        t->text = std::to_string(curCount);
    // Tested for equality, so counting on past needCount does not fire again, while a direct
    // UpdateNumber call at that count does. A missing text does not hold the event back.
    if (curCount == needCount) InvokeAsCause(this, finishEvent);
}

// ---------------------------------------------------------------- battery

void ExBattery::Close(bool& contact) {
    // The flag must be set before the repaint, which reads it.
    contact = true;
    gadgets::PlaySound(SoundType::Right);
    UpdateLineColor();
}

// Paints from the battery outward and stops at the first open contact. The contacts may close in
// any order: if box2 closes first nothing turns green, and once btnPress and box1 are closed too,
// the whole line is lit.
void ExBattery::UpdateLineColor() {
    const eng::Color green{0, 1, 0, 1};
    auto paint = [&](std::initializer_list<eng::Ref<eng::SpriteRenderer>*> wires) {
        for (auto* w : wires)
            if (eng::SpriteRenderer* s = w->get()) s->color = green;
    };
    if (!btnPress) return;
    paint({&line1, &line2});
    if (!box1) return;
    paint({&linebox1, &line3, &line4});
    if (!box2) return;
    paint({&linebox2, &line5, &line6, &pipeIcon});
    // The pipe comes out once: a contact closed again must not push it further.
    if (!pipeOut_) ShowPipe();
}

void ExBattery::ShowPipe() {
    // Set even when moveAdd is missing, so the contacts ask for the pipe only once. The guard sits
    // in UpdateLineColor, so a direct call plays the move again.
    pipeOut_ = true;
    if (EventMoveAdd* m = Need(this, moveAdd, "moveAdd", "ShowPipe")) m->Play();
}

void ExBattery::PipeShowCallBack() {
    if (eng::SortingGroup* g = Need(this, sortingGroup, "sortingGroup", "PipeShowCallBack")) g->SetSortingOrder(4);
}

// ---------------------------------------------------------------- doors

void ExDoor::OnDoorTrigger() {
    UnitMovement* u = gadgets::PlayerUnit();
    if (!u) return;
    eng::GameObject* key = u->key.get();
    // The key must be present, shown and of this door's colour; otherwise nothing happens, not
    // even a sound.
    if (!key || !key->activeSelf() || u->keyColor != curColor) return;
    gadgets::PlaySound(SoundType::DoorOpen);
    // The key is taken away, so it cannot open a second door of the same colour.
    u->ShowKey(false);
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- load-time checks

void Ex12Card::Validate(eng::LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("cardManager", cardManager);
    ck.Required("cardContentObj", cardContentObj);
}

void Ex12CardManager::Validate(eng::LoadContext& ctx) const {
    scripting::Checker(ctx).Required("finalEventTrigger", finalEventTrigger);
}

void Ex30::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("numberTextMesh", numberTextMesh); }

void ExBattery::Validate(eng::LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    // Pairs of field name and address let one loop check the wires; a new wire needs an entry here
    // as well as in UpdateLineColor.
    const std::pair<const char*, const eng::Ref<eng::SpriteRenderer>*> wires[] = {
        {"line1", &line1}, {"line2", &line2}, {"linebox1", &linebox1}, {"line3", &line3}, {"line4", &line4},
        {"linebox2", &linebox2}, {"line5", &line5}, {"line6", &line6}, {"pipeIcon", &pipeIcon}};
    for (auto [field, wire] : wires) ck.Required(field, *wire);
    ck.Required("moveAdd", moveAdd);
}

TARVO_REGISTER(RegisterExtraPuzzles) {
    eng::TypeBuilder<Ex12Card>("Ex12Card")
        .Doc("A face-down card of a memory game; TriggerOpenCard hands it to its manager.")
        .Field("cardNumber", &Ex12Card::cardNumber)
        .Field("cardManager", &Ex12Card::cardManager)
        .Field("cardContentObj", &Ex12Card::cardContentObj)
        .Field("trapObj", &Ex12Card::trapObj)
        .Method<&Ex12Card::TriggerOpenCard>("TriggerOpenCard")
        .Method<&Ex12Card::OpenCard>("OpenCard")
        .Method<&Ex12Card::ShowTrap>("ShowTrap")
        .Method<&Ex12Card::HideCard>("HideCard")
        .Method<&Ex12Card::FinalHideCard>("FinalHideCard");
    eng::TypeBuilder<Ex12CardManager>("Ex12CardManager")
        .Doc("Pairs the cards turned up: a pair goes (finalEventTrigger asked per card), a mismatch springs the trap.")
        .Field("curCard", &Ex12CardManager::curCard)
        .Field("finalEventTrigger", &Ex12CardManager::finalEventTrigger)
        .Method<&Ex12CardManager::OpenCard>("OpenCard")
        .Method<&Ex12CardManager::ClearCurCard>("ClearCurCard");
    eng::TypeBuilder<Ex27>("Ex27")
        .Doc("A colour code of three buttons: TrueEvent whenever the letters entered contain \"rgbgrb\".")
        .Field("TrueEvent", &Ex27::TrueEvent)
        .Method<&Ex27::AddR>("AddR")
        .Method<&Ex27::AddG>("AddG")
        .Method<&Ex27::AddB>("AddB")
        .Method<&Ex27::JudgeResult>("JudgeResult");
    // needCount and curCount are not registered, only the text and the event.
    eng::TypeBuilder<Ex30>("Ex30")
        .Doc("A counter shown in numberTextMesh; finishEvent when it reaches 6.")
        .Field("numberTextMesh", &Ex30::numberTextMesh)
        .Field("finishEvent", &Ex30::finishEvent)
        .Method<&Ex30::AddCount>("AddCount")
        .Method<&Ex30::UpdateNumber>("UpdateNumber");
    eng::TypeBuilder<ExBattery>("ExBattery")
        .Doc("A battery circuit with three contacts; each closed contact greens the wire to the next, the last brings the pipe out.")
        .Field("line1", &ExBattery::line1)
        .Field("line2", &ExBattery::line2)
        .Field("linebox1", &ExBattery::linebox1)
        .Field("line3", &ExBattery::line3)
        .Field("line4", &ExBattery::line4)
        .Field("linebox2", &ExBattery::linebox2)
        .Field("line5", &ExBattery::line5)
        .Field("line6", &ExBattery::line6)
        .Field("pipeIcon", &ExBattery::pipeIcon)
        .Field("moveAdd", &ExBattery::moveAdd)
        .Field("sortingGroup", &ExBattery::sortingGroup)
        .Method<&ExBattery::BtnPress>("BtnPress")
        .Method<&ExBattery::Box1>("Box1")
        .Method<&ExBattery::Box2>("Box2")
        .Method<&ExBattery::UpdateLineColor>("UpdateLineColor")
        .Method<&ExBattery::ShowPipe>("ShowPipe")
        .Method<&ExBattery::PipeShowCallBack>("PipeShowCallBack");
    eng::TypeBuilder<ExDoor>("ExDoor")
        .Doc("A door that opens (DoorOpen, the key used up) for a unit carrying a key of curColor.")
        .Field("curColor", &ExDoor::curColor)
        .Method<&ExDoor::OnDoorTrigger>("OnDoorTrigger");
}
