#pragma once
// The small puzzles of the extra levels: face-down cards to pair, a colour code of three buttons, a
// counter that must reach six, a battery circuit closed in three steps and coloured doors.
#include <string>

#include "actors/DoorColor.h"
#include "engine/core/Component.h"
#include "foundation/Events.h"

namespace eng {
class SortingGroup;
class SpriteRenderer;
class TextMesh;
}  // namespace eng
class EventMoveAdd;
class TriggerBase;
class Ex12CardManager;

// One face-down card. Its trigger calls TriggerOpenCard; the manager decides what follows.
class Ex12Card : public eng::Component {
public:
    int cardNumber = 0;  // the picture: two cards with the same number make a pair
    eng::Ref<Ex12CardManager> cardManager;
    eng::Ref<eng::GameObject> cardContentObj;  // the face
    eng::Ref<eng::GameObject> trapObj;         // revealed when this card does not match

    void TriggerOpenCard();
    void OpenCard();
    // SpineOut sound and the trap object shows.
    void ShowTrap();
    // The card goes 0.2 s later (FinalHideCard).
    void HideCard();
    // Deactivates the card and asks the manager's finalEventTrigger to fire.
    void FinalHideCard();
    bool Hiding() const { return hiding_; }
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool hiding_ = false;
};

// Pairs the cards turned up one after another.
class Ex12CardManager : public eng::Component {
public:
    eng::Ref<Ex12Card> curCard;                 // turned up and waiting for its partner
    eng::Ref<TriggerBase> finalEventTrigger;    // asked once for every card removed

    // Shows the card's face; then it waits, springs its trap (another picture than the waiting one)
    // or completes the pair. The waiting card itself, or a card already going, changes nothing.
    void OpenCard(Ex12Card* card);
    void ClearCurCard() { curCard = {}; }
    void Validate(eng::LoadContext& ctx) const override;
};

// A colour code entered with three buttons; TrueEvent whenever the letters so far contain the code.
class Ex27 : public eng::Component {
public:
    VoidEvent TrueEvent;

    void AddR() { Add('r'); }
    void AddG() { Add('g'); }
    void AddB() { Add('b'); }
    void JudgeResult();
    const std::string& Entered() const { return curStr; }

private:
    void Add(char c);
    std::string curStr;
    std::string targetStr = "rgbgrb";
};

// A counter shown in a text mesh; finishEvent when it reaches six.
class Ex30 : public eng::Component {
public:
    eng::Ref<eng::TextMesh> numberTextMesh;
    VoidEvent finishEvent;

    void Start() override { UpdateNumber(); }
    void AddCount();
    void UpdateNumber();
    int Count() const { return curCount; }
    void Validate(eng::LoadContext& ctx) const override;

private:
    int curCount = 0;
    int needCount = 6;
};

// A circuit from the battery to a pipe with three contacts (a button, two boxes). Each contact closed
// turns the wire up to the next open contact green; the closed circuit brings the pipe out.
class ExBattery : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> line1, line2, linebox1, line3, line4, linebox2, line5, line6, pipeIcon;
    eng::Ref<EventMoveAdd> moveAdd;          // moves the pipe out
    eng::Ref<eng::SortingGroup> sortingGroup;  // the pipe's drawing order

    void BtnPress() { Close(btnPress); }
    void Box1() { Close(box1); }
    void Box2() { Close(box2); }
    void UpdateLineColor();
    void ShowPipe();
    void PipeShowCallBack();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Close(bool& contact);
    bool btnPress = false, box1 = false, box2 = false;
    bool pipeOut_ = false;
};

// A door that opens for a key of its colour; the key is used up.
class ExDoor : public eng::Component {
public:
    DoorColor curColor = DoorColor::Red;

    void OnDoorTrigger();
};
