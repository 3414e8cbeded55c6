/*
 * Turns switches, touches, held control buttons, typed numbers and floor steps into level events,
 * and registers these components under the names levels use. The touch puzzles share a base that
 * feeds gesture updates to OnGesture, where touches become object names to compare. The press
 * timer adds up frame time between a button's press and release, and the trap operations ask it
 * whether the press is long enough. In the two number puzzles a key or floor button passes its
 * number to a shared judge, which holds the position in the sequence and answers right or wrong.
 * Most references may be empty and are then skipped.
 */
#include "gadgets/HellPuzzles.h"

#include <algorithm>
#include <cstdio>

#include "actors/ControlButtons.h"
#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"
#include "scripting/MoveEvents.h"
#include "scripting/TweenEvents.h"
#include "scripting/Triggers.h"

using namespace eng;

namespace {
// Replaces the whole colour, alpha included, and passes over empty slots.
void Tint(const std::vector<Ref<SpriteRenderer>>& list, Color c) {
    for (auto& r : list)
        if (SpriteRenderer* s = r.get()) s->color = c;
}
}  // namespace

// ---------------------------------------------------------------- battery

void HellBatteryXMR2::UpdatePart() {
    // The parts are coloured before the event fires, so its listeners find the circuit already
    // lit. The setters only store a switch; nothing changes on screen until this runs.
    UpdatePart1();
    UpdatePart2();
    UpdatePart3();
    if (allRight_ || !button_ || !rotate_ || !spine_) return;
    // Set before the event, so a listener that calls UpdatePart again stops at the check above. It
    // is never cleared: switching off and on later recolours the parts but does not fire again.
    allRight_ = true;
    InvokeAsCause(this, allRightEvent);
}

void HellBatteryXMR2::UpdatePart1() {
    if (button_) Tint(part1List, colorActive);
}

void HellBatteryXMR2::UpdatePart2() {
    // A stage needs the ones before it: with Rotate on but Button off, the wire and part 2 take
    // colorInActive.
    const Color c = button_ && rotate_ ? colorActive : colorInActive;
    if (SpriteRenderer* s = rotateLine.get()) s->color = c;
    Tint(part2List, c);
}

// Button and Spine without Rotate leave part 3 at colorInActive, because the circuit is open at
// the second stage.
void HellBatteryXMR2::UpdatePart3() { Tint(part3List, button_ && rotate_ && spine_ ? colorActive : colorInActive); }

void HellBatteryXMR2::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("rotateLine", rotateLine);
    check.Slots("part1List", part1List);
    check.Slots("part2List", part2List);
    check.Slots("part3List", part3List);
}

// ---------------------------------------------------------------- touch puzzles

HellTouchGadget::HellTouchGadget() = default;
// A world torn down calls no OnDisable.
HellTouchGadget::~HellTouchGadget() { Gestures::Remove(gesture_.get()); }

// The recognizer is built on the first enable and reused afterwards. Its callback holds a plain
// pointer to this component, so it must be out of the gesture system before the component goes;
// both OnDisable and the destructor remove it.
void HellTouchGadget::OnEnable() {
    if (!gesture_) {
        gesture_ = std::make_unique<PanGesture>(1, 32, 0.0f);
        gesture_->stateUpdated = [this](PanGesture& g) {
            Log::Info(std::string("gesture state ") + GestureStateName(g.state()));
            OnGesture(g);
        };
    }
    gesture_->Reset();  // a fresh gesture each time it is enabled
    Gestures::Add(gesture_.get());
    listening_ = true;
    if (GameObject* h = desktopHint.get()) h->SetActive(!Services::Get().touchScreen);
}

void HellTouchGadget::OnDisable() {
    Gestures::Remove(gesture_.get());
    listening_ = false;
    // Asked after this component's own recognizer has been taken out. HellBatteryXMR3 answers
    // true; HellButtonsRoot2 keeps the default and leaves the other recognizers as they are.
    if (resetOnDisable()) Gestures::ResetAll();
    if (GameObject* h = desktopHint.get()) h->SetActive(false);
}

// Converts the screen point to the world and gathers whatever lies within the circle, not just the
// nearest object, so one touch can yield several names.
void HellTouchGadget::CollectHits(Vec2 screen) {
    hits_.clear();
    static std::vector<Collider2D*> found;  // reused: touches update every frame
    Physics2D::OverlapCircleAll(ScreenToWorldPoint({screen.x, screen.y, 0}).xy(), kTouchRadius, found);
    for (Collider2D* c : found) {
        const std::string& name = c->gameObject()->name();
        Log::Info("hit name  " + name);
        // Points at the object's own string rather than a copy, so an entry lasts no longer than
        // the object and its present name.
        hits_.push_back(&name);
    }
}

void HellBatteryXMR3::OnGesture(PanGesture& g) {
    // Both flags are rebuilt on each update from all listed touches together. One finger on
    // target1Name and another on target2Name set both in the same pass; touching the two in turn,
    // with the first finger lifted in between, does not.
    target1Touch = target2Touch = false;
    for (const GestureTouch& t : g.touches()) {
        CollectHits(t.position);
        for (const std::string* n : hits_) {
            target1Touch |= *n == target1Name;
            target2Touch |= *n == target2Name;
        }
    }
    // The flags above keep following the fingers after the puzzle is solved; only the event and
    // the tint happen once.
    if (!target1Touch || !target2Touch || isTriggerEvent_) return;
    InvokeAsCause(this, triggerEvent);
    Tint(spriteList, {0, 1, 0, 1});
    isTriggerEvent_ = true;
}

void HellBatteryXMR3::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    if (target1Name.empty()) check.Problem("target1Name", "is empty");
    if (target2Name.empty()) check.Problem("target2Name", "is empty");
    check.Slots("spriteList", spriteList);
}

void HellButtonsRoot2::Start() {
    // The names are taken once, at Start, so an object renamed later is no longer recognised as a
    // button. They come from enterList alone: a touch does not reach an exitList trigger whose
    // object name is missing there.
    triggerNameList_.clear();
    for (auto& t : enterList)
        if (TriggerCollision* tc = t.get()) triggerNameList_.push_back(tc->gameObject()->name());
}

bool HellButtonsRoot2::IsButton(const std::string& name) const {
    return std::find(triggerNameList_.begin(), triggerNameList_.end(), name) != triggerNameList_.end();
}

void HellButtonsRoot2::OnGesture(PanGesture& g) {
    // Each finger presses what it comes down on and releases what it is lifted from.
    for (const GestureTouch& t : g.touches()) {
        // Resting and sliding fingers drop out here, before the physics query, so they cost no
        // search and press nothing.
        if (!t.began && !t.ended) continue;
        CollectHits(t.position);
        // Each hit is handled on its own: a finger whose circle covers two buttons presses both.
        for (const std::string* n : hits_) {
            if (!IsButton(*n)) continue;
            if (t.began) EnterEvent(*n);
            if (t.ended) ExitEvent(*n);
        }
    }
}

// The name arrives as a copy, so the comparison keeps working even if a fired event destroys the
// object it was read from. Every enterList entry with that name fires, not just the first.
void HellButtonsRoot2::EnterEvent(std::string buttonName) {
    for (auto& t : enterList)
        if (TriggerCollision* tc = t.get(); tc && tc->gameObject()->name() == buttonName) InvokeAsCause(tc, tc->m_voidEvent);
}

void HellButtonsRoot2::ExitEvent(std::string buttonName) {
    for (auto& t : exitList)
        if (TriggerCollisionExit* tc = t.get(); tc && tc->gameObject()->name() == buttonName) InvokeAsCause(tc, tc->m_voidEvent);
}

void HellButtonsRoot2::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Slots("enterList", enterList, true);
    check.Slots("exitList", exitList);
}

// ---------------------------------------------------------------- pursuers

Transform* HellCJ::GetRandomPosTsf() {
    if (posArray.empty()) return nullptr;
    // Range has to leave out its upper bound here: with three spots the index may be 0, 1 or 2.
    GameObject* g = posArray[size_t(Services::Get().random().Range(0, int(posArray.size())))].get();
    return g ? g->transform() : nullptr;
}

// Only sets targets; the travelling is left to the EventMoveToTarget components. Each pursuer
// draws its own spot, so two may get the same one, and a draw that finds no spot leaves the old
// target for this round.
void HellCJ::MoveToPos() {
    for (auto& m : moveToArray)
        if (EventMoveToTarget* e = m.get())
            if (Transform* spot = GetRandomPosTsf()) e->targetObject = spot->gameObject();
    // Schedules itself again, which keeps the hops going. The name must stay the same as the one
    // MoveToUnit cancels.
    Invoke("MoveToPos", kHopPeriod, [this] { MoveToPos(); });
}

void HellCJ::MoveToUnit() {
    // Without this the next hop, at most 2 s away, would replace the unit as target. It comes
    // before the unit check, so the hopping ends even when there is no unit to chase.
    CancelInvoke("MoveToPos");
    UnitMovement* u = gadgets::PlayerUnit();
    if (!u) {
        scripting::Fault(this, "MoveToUnit", "there is no player unit", "the pursuers keep their spots");
        return;
    }
    for (auto& m : moveToArray)
        if (EventMoveToTarget* e = m.get()) e->targetObject = u->gameObject();
}

void HellCJ::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Slots("posArray", posArray, true);
    check.Slots("moveToArray", moveToArray);
}

// ---------------------------------------------------------------- held control buttons

void HeldButtonTimer::OnEnable() {
    // Looked up on each enable, so the panel must already have its button at that time. If it has
    // none, button_ stays empty, the time stays 0 and OnDisable has nothing to detach.
    ButtonPress* b = rightButton() ? scripting::RightButton() : scripting::LeftButton();
    if (!b) {
        scripting::Fault(this, "listening", rightButton() ? "the in-game panel has no right button" : "the in-game panel has no left button",
                         "presses are not timed");
        return;
    }
    b->m_voidEvent.AddListener(VoidEvent::Listener::Make<&HeldButtonTimer::OnPress>(this));
    b->m_ExitEvent.AddListener(VoidEvent::Listener::Make<&HeldButtonTimer::OnRelease>(this));
    // Remembered so that OnDisable detaches from this very button instead of looking one up again.
    button_ = b;
}

void HeldButtonTimer::OnDisable() {
    if (ButtonPress* b = button_.get()) {
        // The listener is made from the same method and object as in OnEnable; that pair is what
        // identifies it for removal.
        b->m_voidEvent.RemoveListener(VoidEvent::Listener::Make<&HeldButtonTimer::OnPress>(this));
        b->m_ExitEvent.RemoveListener(VoidEvent::Listener::Make<&HeldButtonTimer::OnRelease>(this));
    }
    button_.Reset();
    // A press cut short by disabling is dropped without a call to Released. Its release will not
    // be heard any more, so a flag left set would go on counting after the next enable.
    pressed_ = false;
    pressTime_ = 0;
}

void HeldButtonTimer::Update() {
    if (pressed_) pressTime_ += World::Get().deltaTime();
}

// The time needs no clearing here, because both release and disable leave it at 0.
void HeldButtonTimer::OnPress() { pressed_ = true; }

void HeldButtonTimer::OnRelease() {
    pressed_ = false;
    // While this call runs pressTime() still gives the full length; whatever asks after OnRelease
    // gets 0.
    Released(pressTime_);
    pressTime_ = 0;
}

void HellNoLongPress::Released(float t) {
    // The fixed text takes 23 characters and %g at most 12 for a float, so 48 leaves room to
    // spare.
    char b[48];
    std::snprintf(b, sizeof b, "rightButtonPressTime : %g", double(t));
    Log::Info(b);
}

void HellNoLongPress::ButtonMoveUp() {
    // The time grows by whole frames and must exceed 0.2 s. With frames of 0.03 s, six give 0.18
    // and nothing moves; the seventh gives 0.21 and the button does.
    if (!longPress()) return;
    if (EventMoveTo* m = scripting::Need(this, buttonMove, "buttonMove", "ButtonMoveUp")) m->MoveToPos1();
}

void HellNoLongPress::ButtonMoveDown() {
    if (!longPress()) return;
    if (EventMoveTo* m = scripting::Need(this, buttonMove, "buttonMove", "ButtonMoveDown")) m->MoveToPos2();
}

void HellNoLongPress::ShowPathTrap() {
    if (!longPress()) return;
    // Played before the trap is looked up, so it sounds on each call during a long press, even if
    // the trap is already showing.
    gadgets::PlaySound(SoundType::SpineOut);
    if (GameObject* g = scripting::Need(this, pathTrap, "pathTrap", "ShowPathTrap")) g->SetActive(true);
}

void HellNoLongPress::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    // buttonMove is not asked for here, unlike pathTrap; the two move operations look for it when
    // they are called.
    check.Required("pathTrap", pathTrap);
}

// ---------------------------------------------------------------- number keys

bool HellNumber::JudgeNumber(int number) {
    // With numberList 4, 1, 3, entering 4 moves the index to 1, a 3 is then refused and the index
    // stays, and 1 followed by 3 completes it. After that the index equals the size, so further
    // numbers are refused. An empty list refuses everything and never finishes.
    if (curNumberIndex_ < 0 || size_t(curNumberIndex_) >= numberList.size() || numberList[size_t(curNumberIndex_)] != number)
        return false;
    gadgets::PlaySound(SoundType::Right);
    ++curNumberIndex_;
    if (size_t(curNumberIndex_) < numberList.size()) {
        isFinish = false;
    } else {
        // Fires before isFinish is set, so a listener reading the field still finds false.
        InvokeAsCause(this, m_voidFinishEvent);
        isFinish = true;
    }
    return true;
}

void HellNumberButton::JudgeNumber() {
    HellNumber* hn = scripting::Need(this, hellNumber, "hellNumber", "JudgeNumber");
    if (!hn) return;
    // For the last right number, the finish event of hellNumber has already fired inside the call
    // when m_voidRightEvent follows.
    InvokeAsCause(this, hn->JudgeNumber(number) ? m_voidRightEvent : m_voidWrongEvent);
}

void HellNumberButton::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("hellNumber", hellNumber); }

// ---------------------------------------------------------------- floor buttons

bool HellNumber3::TriggerBtn(int btnNum) {
    // A wrong number changes nothing here; ButtonDown calls ResetButton after a false answer. Once
    // all five are in, the index is past the end and further numbers are refused.
    if (curIndex_ < 0 || size_t(curIndex_) >= buttonSortList_.size() || btnNum != buttonSortList_[size_t(curIndex_)]) return false;
    ++curIndex_;
    // Completion is measured against kButtons, so buttonSortList_ must hold exactly that many
    // numbers.
    if (curIndex_ == kButtons) {
        InvokeAsCause(this, m_voidFinishEvent);
        isFinish = true;
    }
    return true;
}

void HellNumber3::ResetButton() {
    // No right button is down yet, so there is nothing to raise.
    if (curIndex_ == 0) return;
    // The buttons pressed rightly so far come up, whatever their place in boxs.
    for (auto& r : boxs)
        if (HellNumber3Box* b = r.get()) {
            // Marks the end of the numbers already entered. After 2 and 3 the index is 2, so a
            // wrong 5 raises boxes 2 and 3; box 5 is not among them and rises when the unit steps
            // off. The min keeps the iterator inside the list.
            auto pressed = buttonSortList_.begin() + std::min<std::ptrdiff_t>(curIndex_, std::ptrdiff_t(buttonSortList_.size()));
            if (std::find(buttonSortList_.begin(), pressed, b->number) != pressed) b->ResetBox();
        }
    // Cleared only after the loop, which needs the old value to tell which boxes were pressed.
    curIndex_ = 0;
    isFinish = false;
}

void HellNumber3::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Slots("boxs", boxs, true);
}

void HellNumber3Box::ButtonDown() {
    HellNumber3* hn = scripting::Need(this, hn3, "hn3", "ButtonDown");
    // Once the sequence is complete the buttons stay as they are, whatever is stepped on.
    if (!hn || hn->isFinish) return;
    gadgets::PlaySound(SoundType::TriggerButton);
    // The pressed look is set before the number is judged, so a reset has the last word. Stepping
    // on 2 again right after it was accepted counts as wrong, and ResetButton raises this same
    // box. It also means the finish event finds the fifth button already down.
    if (GameObject* g = colorRound.get()) g->SetActive(true);
    if (GameObject* g = buttonNormal.get()) g->SetActive(false);
    if (GameObject* g = buttonDown.get()) g->SetActive(true);
    isRight_ = hn->TriggerBtn(number);
    if (!isRight_) hn->ResetButton();
}

// Raises only a button that was judged wrong. A right one stays down until ResetButton raises it,
// and after completion none come up.
void HellNumber3Box::ButtonUp() {
    HellNumber3* hn = hn3.get();
    if (hn && !hn->isFinish && !isRight_) ResetBox();
}

// Changes the look only. isRight_ keeps its last answer until the next ButtonDown replaces it.
void HellNumber3Box::ResetBox() {
    if (GameObject* g = colorRound.get()) g->SetActive(false);
    if (GameObject* g = buttonNormal.get()) g->SetActive(true);
    if (GameObject* g = buttonDown.get()) g->SetActive(false);
}

void HellNumber3Box::OnTriggerEnter2D(Collider2D* other) {
    const std::string& name = other->gameObject()->name();
    Log::Info("floor button " + std::to_string(number) + ": " + name);
    // The unit is recognised by its object name, here and in OnTriggerExit2D; renaming that object
    // would stop the floor buttons from working. Other colliders are logged but press nothing.
    if (name == "Unit") ButtonDown();
}

void HellNumber3Box::OnTriggerExit2D(Collider2D* other) {
    if (other->gameObject()->name() == "Unit") ButtonUp();
}

void HellNumber3Box::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("colorRound", colorRound);
    check.Required("buttonNormal", buttonNormal);
    check.Required("buttonDown", buttonDown);
    check.Required("hn3", hn3);
}

// The quoted names are how components, fields and methods are addressed, and they can differ from
// the C++ ones: SetButton is registered as Button. The Doc texts repeat values such as 2 s, 0.2 s
// and the order 2, 3, 1, 5, 4 as plain text, so they must be edited along with the constants.
TARVO_REGISTER(RegisterHellPuzzles) {
    TypeBuilder<HellBatteryXMR2>("HellBatteryXMR2")
        .Doc("A circuit lit in three stages by the switches Button, Rotate, Spine; allRightEvent fires once.")
        .Field("allRightEvent", &HellBatteryXMR2::allRightEvent)
        .Field("colorActive", &HellBatteryXMR2::colorActive)
        .Field("colorInActive", &HellBatteryXMR2::colorInActive)
        .Field("rotateLine", &HellBatteryXMR2::rotateLine)
        .Field("part1List", &HellBatteryXMR2::part1List)
        .Field("part2List", &HellBatteryXMR2::part2List)
        .Field("part3List", &HellBatteryXMR2::part3List)
        .Method<&HellBatteryXMR2::SetButton>("Button")
        .Method<&HellBatteryXMR2::SetRotate>("Rotate")
        .Method<&HellBatteryXMR2::SetSpine>("Spine")
        .Method<&HellBatteryXMR2::UpdatePart>("UpdatePart")
        .Method<&HellBatteryXMR2::UpdatePart1>("UpdatePart1")
        .Method<&HellBatteryXMR2::UpdatePart2>("UpdatePart2")
        .Method<&HellBatteryXMR2::UpdatePart3>("UpdatePart3");
    // HellBatteryXMR3 and HellButtonsRoot2 name this type as their base and do not list
    // desktopHint themselves.
    TypeBuilder<HellTouchGadget>("HellTouchGadget").Field("desktopHint", &HellTouchGadget::desktopHint);
    TypeBuilder<HellBatteryXMR3>("HellBatteryXMR3")
        .Base<HellTouchGadget>()
        .Doc("Touching the objects target1Name and target2Name at once fires triggerEvent once and greens spriteList.")
        .Field("spriteList", &HellBatteryXMR3::spriteList)
        .Field("target1Name", &HellBatteryXMR3::target1Name)
        .Field("target2Name", &HellBatteryXMR3::target2Name)
        .Field("triggerEvent", &HellBatteryXMR3::triggerEvent);
    TypeBuilder<HellButtonsRoot2>("HellButtonsRoot2")
        .Base<HellTouchGadget>()
        .Doc("Level buttons for several fingers: a finger coming down fires the enterList trigger of that name, lifting it the exitList one.")
        .Field("enterList", &HellButtonsRoot2::enterList)
        .Field("exitList", &HellButtonsRoot2::exitList)
        .Method<&HellButtonsRoot2::EnterEvent>("EnterEvent")
        .Method<&HellButtonsRoot2::ExitEvent>("ExitEvent");
    TypeBuilder<HellCJ>("HellCJ")
        .Doc("Sends the moveToArray pursuers to random posArray spots every 2 s; MoveToUnit sets them on the unit.")
        .Field("posArray", &HellCJ::posArray)
        .Field("moveToArray", &HellCJ::moveToArray)
        .Method<&HellCJ::MoveToPos>("MoveToPos")
        .Method<&HellCJ::MoveToUnit>("MoveToUnit")
        .Method<&HellCJ::GetRandomPosTsf>("GetRandomPosTsf");
    TypeBuilder<HellNoLongPress>("HellNoLongPress")
        .Doc("Its operations act only while the right button has been held more than 0.2 s: ButtonMoveUp/Down move buttonMove, ShowPathTrap shows pathTrap.")
        .Field("pathTrap", &HellNoLongPress::pathTrap)
        .Field("buttonMove", &HellNoLongPress::buttonMove)
        .Method<&HellNoLongPress::ButtonMoveUp>("ButtonMoveUp")
        .Method<&HellNoLongPress::ButtonMoveDown>("ButtonMoveDown")
        .Method<&HellNoLongPress::ShowPathTrap>("ShowPathTrap");
    TypeBuilder<MoveButtonPressTime>("MoveButtonPressTime")
        .Doc("Measures how long the left button is held; leftButtonLongPressEvent is for the level to use.")
        .Field("leftButtonLongPressEvent", &MoveButtonPressTime::leftButtonLongPressEvent);
    TypeBuilder<HellNumber>("HellNumber")
        .Doc("numberList entered in order through JudgeNumber; a wrong number keeps the progress; m_voidFinishEvent at the end.")
        .Field("m_voidFinishEvent", &HellNumber::m_voidFinishEvent)
        .Field("numberList", &HellNumber::numberList)
        .Field("isFinish", &HellNumber::isFinish)
        .Method<&HellNumber::JudgeNumber>("JudgeNumber");
    TypeBuilder<HellNumberButton>("HellNumberButton")
        .Doc("A number key: JudgeNumber asks hellNumber with number and fires m_voidRightEvent or m_voidWrongEvent.")
        .Field("m_voidRightEvent", &HellNumberButton::m_voidRightEvent)
        .Field("m_voidWrongEvent", &HellNumberButton::m_voidWrongEvent)
        .Field("hellNumber", &HellNumberButton::hellNumber)
        .Field("number", &HellNumberButton::number)
        .Method<&HellNumberButton::JudgeNumber>("JudgeNumber");
    TypeBuilder<HellNumber3>("HellNumber3")
        .Doc("Five floor buttons (boxs) stepped on in the order 2, 3, 1, 5, 4; m_voidFinishEvent at the fifth.")
        .Field("m_voidFinishEvent", &HellNumber3::m_voidFinishEvent)
        .Field("boxs", &HellNumber3::boxs)
        .Field("isFinish", &HellNumber3::isFinish)
        .Method<&HellNumber3::TriggerBtn>("TriggerBtn")
        .Method<&HellNumber3::ResetButton>("ResetButton");
    TypeBuilder<HellNumber3Box>("HellNumber3Box")
        .Doc("A floor button of hn3, pressed by the unit entering its trigger area.")
        .Field("colorRound", &HellNumber3Box::colorRound)
        .Field("buttonNormal", &HellNumber3Box::buttonNormal)
        .Field("buttonDown", &HellNumber3Box::buttonDown)
        .Field("number", &HellNumber3Box::number)
        .Field("hn3", &HellNumber3Box::hn3)
        .Method<&HellNumber3Box::ButtonDown>("ButtonDown")
        .Method<&HellNumber3Box::ButtonUp>("ButtonUp")
        .Method<&HellNumber3Box::ResetBox>("ResetBox");
}
