/*
 * Plays out the card tasks of the level and sends each won card to its slot. A task's entry method
 * is called from outside, and from there each step starts the next through a tween's completion or
 * a named Invoke. Every card path ends in Fly, whose completion calls the card's own Finish method
 * and so fires its event. The hands and the grid each keep a result flag that locks their input
 * once solved, while the countdown relies on cdTime_ alone. Null references are mostly skipped,
 * but a missing card stops its chain before the finish event.
 */
#include "gadgets/Level5Fu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"

using namespace eng;

// ---------------------------------------------------------------- card flight

void Level5Fu::Grow(GameObject* card, void (Level5Fu::*then)()) {
    // With no card the chain ends here: then is not called, so neither the flight nor the finish
    // event follows.
    if (!card) return;
    // The next step hangs on the completion of this tween, so a card spends kGrowTime (0.5 s)
    // growing to full size before it starts to fly.
    Tweens::Scale(card->transform(), 1.0f, kGrowTime).SetOwner(this).OnComplete([this, then] { (this->*then)(); });
}

// Moves and shrinks the card at the same time. Only the scale tween carries the finish callback,
// so a missing slot costs the flight but not the event: the card shrinks to half size where it is
// and finish still runs after kFlyTime.
void Level5Fu::Fly(GameObject* card, GameObject* slot, void (Level5Fu::*finish)()) {
    if (!card) return;
    if (slot) Tweens::Move(card->transform(), slot->transform()->position(), kFlyTime).SetOwner(this);
    Tweens::Scale(card->transform(), kSlotScale, kFlyTime).SetOwner(this).OnComplete([this, finish] { (this->*finish)(); });
    gadgets::PlaySound(SoundType::FuMove);
}

// The finish events and FailedEvent all leave through this one call, with this component handed
// over as the cause.
void Level5Fu::Finish(const VoidEvent& e) { InvokeAsCause(this, e); }

// ---------------------------------------------------------------- JingYe

void Level5Fu::ShowCD(int seconds) {
    // A second call starts the countdown over instead of running two at once.
    CancelInvoke("UpdateCD");
    // ShowJingYe shrinks the countdown panel to 0, so a new countdown has to bring it back to full
    // size first.
    if (GameObject* r = cdRoot.get()) r->transform()->SetLocalScale({1, 1, 1});
    cdTime_ = seconds;
    // The first tick runs at once and counts down before it shows. ShowCD(5) displays 04
    // immediately, then 03, 02, 01 and reaches 00 after 4 seconds; ShowCD(1) or ShowCD(0) wins on
    // the spot.
    UpdateCD();
}

// One tick of the countdown: lower, show, then either win or book the next tick. It books only one
// tick at a time, which is why a single CancelInvoke in ShowCD is enough to stop a running count.
void Level5Fu::UpdateCD() {
    // Clamping at 0 makes a zero or negative start end in the test below instead of counting on
    // past it.
    cdTime_ = std::max(cdTime_ - 1, 0);
    // One-digit numbers get a leading zero, so 10 is followed by 09.
    if (TextMesh* t = cdText.get()) t->text = std::string("下班倒计时:") + (cdTime_ > 9 ? "" : "0") + std::to_string(cdTime_);
    // Returning without a new Invoke ends the count. cdTime_ stays at 0, and that also makes a
    // later ExitTriggerBtn do nothing.
    if (cdTime_ == 0) {
        gadgets::PlaySound(SoundType::PickFlag);
        ShowJingYe();
        return;
    }
    gadgets::PlaySound(SoundType::CountDown);
    // The name has to stay the same as the one ShowCD cancels, or a restart would leave the old
    // tick running beside the new one.
    Invoke("UpdateCD", 1, [this] { UpdateCD(); });
}

// Leaving the button counts as a failure only while time is left. Before the first ShowCD and
// after the count has reached 0, cdTime_ is 0 and no event fires.
void Level5Fu::ExitTriggerBtn() {
    if (cdTime_ > 0) Finish(FailedEvent);
}

// The panel shrinks in 0.2 s while the card grows over 0.5 s; both start together, and only the
// card's tween leads on to MoveJingYe.
void Level5Fu::ShowJingYe() {
    if (GameObject* r = cdRoot.get()) Tweens::Scale(r->transform(), 0.0f, 0.2f).SetOwner(this);
    Grow(jingYeFu.get(), &Level5Fu::MoveJingYe);
}

void Level5Fu::MoveJingYe() { Fly(jingYeFu.get(), jingYeMoveTo.get(), &Level5Fu::FinishJingYe); }
void Level5Fu::FinishJingYe() { Finish(FinishJingYeEvent); }

// ---------------------------------------------------------------- YouShan

void Level5Fu::HandPress(int& index, SpriteRenderer* hand) {
    // The sound comes before the lock test, so a press still clicks after the puzzle is solved
    // even though nothing changes.
    gadgets::PlaySound(SoundType::TriggerButton);
    if (ysResult_) return;
    // index refers to leftIndex_ or rightIndex_, so this steps the caller's own hand through 0, 1,
    // 2 and back to 0. Both start at 0, so two presses reach the right picture and a third goes
    // past it.
    index = (index + 1) % 3;
    // The index advances even when the hand or its picture is missing; the result is judged by the
    // numbers, not by what is displayed.
    if (hand && size_t(index) < spriteList.size()) hand->sprite = spriteList[size_t(index)];
    JudgeYSResult();
}

void Level5Fu::YouShanLeftPress() { HandPress(leftIndex_, ysLeft.get()); }
void Level5Fu::YouShanRightPree() { HandPress(rightIndex_, ysRight.get()); }

// Solved when both hands show picture 2 at the same time, in whichever order they got there. The
// flag is set before HideHand starts, so the animation cannot be started a second time from here.
void Level5Fu::JudgeYSResult() {
    if (ysResult_ || leftIndex_ != 2 || rightIndex_ != 2) return;
    ysResult_ = true;
    gadgets::PlaySound(SoundType::Right);
    HideHand();
}

// Swaps the two clickable hands for the ysLeftTsf and ysRightTsf objects, which play the rest of
// the scene, and shrinks the button roots away.
void Level5Fu::HideHand() {
    if (SpriteRenderer* s = ysLeft.get()) s->gameObject()->SetActive(false);
    if (SpriteRenderer* s = ysRight.get()) s->gameObject()->SetActive(false);
    if (GameObject* g = ysLeftTsf.get()) g->SetActive(true);
    if (GameObject* g = ysRightTsf.get()) g->SetActive(true);
    if (GameObject* g = ysLeftRoot.get()) Tweens::Scale(g->transform(), 0.0f, 0.3f).SetOwner(this);
    // The right root's tween alone continues the chain, as both roots take the same 0.3 s. Without
    // a right root MoveHand is called directly, otherwise the YouShan card would not appear.
    if (GameObject* g = ysRightRoot.get()) Tweens::Scale(g->transform(), 0.0f, 0.3f).SetOwner(this).OnComplete([this] { MoveHand(); });
    else MoveHand();
}

// The hands need 0.5 s to meet and the card is shown 1 s after they set off, so they rest together
// for about half a second.
void Level5Fu::MoveHand() {
    if (GameObject* g = ysLeftTsf.get()) Tweens::Move(g->transform(), handsMeetLeft, 0.5f).SetOwner(this);
    if (GameObject* g = ysRightTsf.get()) Tweens::Move(g->transform(), handsMeetRight, 0.5f).SetOwner(this);
    Invoke("ShowYouShan", 1, [this] { ShowYouShan(); });
}

// The hands shrink away while the card grows. The card's tween is the longer one and the only one
// that leads on.
void Level5Fu::ShowYouShan() {
    gadgets::PlaySound(SoundType::PickFlag);
    Grow(youShanTsf.get(), &Level5Fu::MoveYouShan);
    if (GameObject* g = ysLeftTsf.get()) Tweens::Scale(g->transform(), 0.0f, 0.2f).SetOwner(this);
    if (GameObject* g = ysRightTsf.get()) Tweens::Scale(g->transform(), 0.0f, 0.2f).SetOwner(this);
}

void Level5Fu::MoveYouShan() { Fly(youShanTsf.get(), youShanMoveTo.get(), &Level5Fu::FinishYouShan); }
void Level5Fu::FinishYouShan() { Finish(FinishYouShanEvent); }

// ---------------------------------------------------------------- FuQiang, AiGuo

void Level5Fu::MoveFuQiang() { Fly(fuQiangTsf.get(), fuQiangMoveTo.get(), &Level5Fu::FinishFuQiang); }
void Level5Fu::FinishFuQiang() { Finish(FinishFuQiangEvent); }
void Level5Fu::ShowAiGuo() { Grow(aiGuoFu.get(), &Level5Fu::MoveAiGuo); }
void Level5Fu::MoveAiGuo() { Fly(aiGuoFu.get(), aiGuoMoveTo.get(), &Level5Fu::FinishAiGuo); }
void Level5Fu::FinishAiGuo() { Finish(FinishAiGuoEvent); }

// ---------------------------------------------------------------- HeXie

void Level5Fu::InitHeXieState() {
    for (auto& t : textList)
        if (TextMesh* m = t.get()) m->color = normalTextColor;
    for (auto& i : imageList)
        if (SpriteRenderer* s = i.get()) s->color = normalColor;
    // Sizes the state to nine cells whatever the lengths of the two lists, because the toggles
    // index by cell number.
    stateList_.assign(kCells, false);
}

// Flips the pressed cell and its neighbours above, below, left and right. Pressing 4 flips 4, 3,
// 5, 1 and 7; pressing corner 0 flips only 0, 1 and 3.
void Level5Fu::HeXieItemPress(int index) {
    Log::Info("he xie item index :" + std::to_string(index));
    gadgets::PlaySound(SoundType::TriggerButton);
    if (heXieResult_) return;
    if (index < 0 || index >= kCells) {
        scripting::Fault(this, "HeXieItemPress", "cell " + std::to_string(index) + " is not in the grid (0 to 8)");
        return;
    }
    Log::Info(std::string("he xie result ") + (heXieResult_ ? "True" : "False"));
    // A press can arrive before InitHeXieState has sized the list; without this the toggles would
    // write outside it.
    if (stateList_.size() != size_t(kCells)) stateList_.assign(kCells, false);
    auto toggle = [this](int i) { stateList_[size_t(i)] = !stateList_[size_t(i)]; };
    toggle(index);
    // The column tests stop a flip from wrapping to another row. Cell 3 has 3 % 3 = 0, so cell 2,
    // which ends the row above, is left alone.
    if (index % 3 > 0) toggle(index - 1);
    if (index % 3 < 2) toggle(index + 1);
    // Rows lie 3 apart, so only the grid's top and bottom bounds matter here: 1 - 3 is below 0 and
    // 7 + 3 is past 8, so neither is flipped.
    if (index - 3 >= 0) toggle(index - 3);
    if (index + 3 < kCells) toggle(index + 3);
    UpdateHeXieItem();
}

// Repaints all cells from stateList_ and then looks for a win. The colours only mirror the state,
// so a missing image or text does not affect the result.
void Level5Fu::UpdateHeXieItem() {
    for (size_t i = 0; i < stateList_.size(); ++i) {
        if (i < imageList.size())
            if (SpriteRenderer* s = imageList[i].get()) s->color = stateList_[i] ? rightColor : normalColor;
        if (i < textList.size())
            if (TextMesh* m = textList[i].get()) m->color = stateList_[i] ? rightTextColor : normalTextColor;
    }
    // The empty test is needed because all_of is true for an empty range, which would count as a
    // solved grid.
    if (heXieResult_ || stateList_.empty() || !std::all_of(stateList_.begin(), stateList_.end(), [](bool b) { return b; })) return;
    heXieResult_ = true;
    gadgets::PlaySound(SoundType::PickFlag);
    MoveHeXieItem();
}

// Gathers the cells into the card's place while they shrink. ShowHeXie follows after 0.5 s, just
// as the cells arrive and shortly before they vanish at 0.55 s.
void Level5Fu::MoveHeXieItem() {
    GameObject* card = heXieTsf.get();
    for (auto& i : imageList)
        if (SpriteRenderer* s = i.get()) {
            // Without a card the cells only shrink where they stand.
            if (card) Tweens::Move(s->transform(), card->transform()->position(), 0.5f).SetOwner(this);
            Tweens::Scale(s->transform(), 0.0f, 0.55f).SetOwner(this);
        }
    Invoke("ShowHeXie", 0.5, [this] { ShowHeXie(); });
}

void Level5Fu::ShowHeXie() { Grow(heXieTsf.get(), &Level5Fu::MoveHeXie); }
void Level5Fu::MoveHeXie() { Fly(heXieTsf.get(), heXieMoveTo.get(), &Level5Fu::FinishHeXie); }
void Level5Fu::FinishHeXie() { Finish(FinishHeXieEvent); }

// ---------------------------------------------------------------- load-time checks

void Level5Fu::Validate(LoadContext& ctx) const {
    scripting::Checker check(ctx);
    // Each task's pieces are needed only when the level has that task: a card set without its slot
    // (or the reverse) is the mistake.
    auto pair = [&](const char* card, const Ref<GameObject>& c, const char* slot, const Ref<GameObject>& s) {
        // Reports a half-configured pair under the name of the missing half. Both unset is fine
        // and means the level does not use that card.
        if (c.IsSet() && !s.IsSet()) check.Problem(slot, std::string("is not set while ") + card + " is");
        if (s.IsSet() && !c.IsSet()) check.Problem(card, std::string("is not set while ") + slot + " is");
    };
    pair("jingYeFu", jingYeFu, "jingYeMoveTo", jingYeMoveTo);
    pair("youShanTsf", youShanTsf, "youShanMoveTo", youShanMoveTo);
    pair("fuQiangTsf", fuQiangTsf, "fuQiangMoveTo", fuQiangMoveTo);
    pair("aiGuoFu", aiGuoFu, "aiGuoMoveTo", aiGuoMoveTo);
    pair("heXieTsf", heXieTsf, "heXieMoveTo", heXieMoveTo);
    if (jingYeFu.IsSet()) {
        check.Required("cdRoot", cdRoot);
        check.Required("cdText", cdText);
    }
    if (youShanTsf.IsSet()) {
        // HandPress steps modulo 3 and JudgeYSResult waits for 2, so fewer pictures would leave a
        // step with nothing to show and further ones would not be reached.
        if (spriteList.size() != 3) check.Problem("spriteList", "needs the three hand pictures (0, 1 and the right one, 2)");
        check.Required("ysLeft", ysLeft);
        check.Required("ysRight", ysRight);
        check.Required("ysLeftTsf", ysLeftTsf);
        check.Required("ysRightTsf", ysRightTsf);
    }
    if (heXieTsf.IsSet()) {
        if (imageList.size() != size_t(kCells)) check.Problem("imageList", "needs the nine cells, row by row");
        // Texts are optional as a whole, but a partial list would leave some cells without their
        // colour change.
        if (!textList.empty() && textList.size() != size_t(kCells)) check.Problem("textList", "needs the nine cells' texts, row by row");
        check.Slots("imageList", imageList);
        check.Slots("textList", textList);
    }
}

// The strings are the names the members are reached by from outside C++, so keep them when a C++
// member is renamed. The helpers HandPress, Grow, Fly and Finish are left out.
TARVO_REGISTER(RegisterLevel5Fu) {
    TypeBuilder<Level5Fu>("Level5Fu")
        .Doc("The five-card level: countdown button (JingYe), two hands (YouShan), lights-out grid (HeXie) and two cards the level wins its own way.")
        .Field("jingYeFu", &Level5Fu::jingYeFu)
        .Field("jingYeMoveTo", &Level5Fu::jingYeMoveTo)
        .Field("FinishJingYeEvent", &Level5Fu::FinishJingYeEvent)
        .Field("FailedEvent", &Level5Fu::FailedEvent)
        .Field("cdRoot", &Level5Fu::cdRoot)
        .Field("cdText", &Level5Fu::cdText)
        .Field("youShanTsf", &Level5Fu::youShanTsf)
        .Field("youShanMoveTo", &Level5Fu::youShanMoveTo)
        .Field("spriteList", &Level5Fu::spriteList)
        .Field("ysLeft", &Level5Fu::ysLeft)
        .Field("ysRight", &Level5Fu::ysRight)
        .Field("ysLeftTsf", &Level5Fu::ysLeftTsf)
        .Field("ysRightTsf", &Level5Fu::ysRightTsf)
        .Field("ysLeftRoot", &Level5Fu::ysLeftRoot)
        .Field("ysRightRoot", &Level5Fu::ysRightRoot)
        .Field("handsMeetLeft", &Level5Fu::handsMeetLeft)
        .Field("handsMeetRight", &Level5Fu::handsMeetRight)
        .Field("FinishYouShanEvent", &Level5Fu::FinishYouShanEvent)
        .Field("fuQiangTsf", &Level5Fu::fuQiangTsf)
        .Field("fuQiangMoveTo", &Level5Fu::fuQiangMoveTo)
        .Field("FinishFuQiangEvent", &Level5Fu::FinishFuQiangEvent)
        .Field("aiGuoFu", &Level5Fu::aiGuoFu)
        .Field("aiGuoMoveTo", &Level5Fu::aiGuoMoveTo)
        .Field("FinishAiGuoEvent", &Level5Fu::FinishAiGuoEvent)
        .Field("heXieTsf", &Level5Fu::heXieTsf)
        .Field("heXieMoveTo", &Level5Fu::heXieMoveTo)
        .Field("normalColor", &Level5Fu::normalColor)
        .Field("rightColor", &Level5Fu::rightColor)
        .Field("normalTextColor", &Level5Fu::normalTextColor)
        .Field("rightTextColor", &Level5Fu::rightTextColor)
        .Field("textList", &Level5Fu::textList)
        .Field("imageList", &Level5Fu::imageList)
        .Field("FinishHeXieEvent", &Level5Fu::FinishHeXieEvent)
        .Method<&Level5Fu::ShowCD>("ShowCD")
        .Method<&Level5Fu::UpdateCD>("UpdateCD")
        .Method<&Level5Fu::ExitTriggerBtn>("ExitTriggerBtn")
        .Method<&Level5Fu::ShowJingYe>("ShowJingYe")
        .Method<&Level5Fu::MoveJingYe>("MoveJingYe")
        .Method<&Level5Fu::FinishJingYe>("FinishJingYe")
        .Method<&Level5Fu::YouShanLeftPress>("YouShanLeftPress")
        .Method<&Level5Fu::YouShanRightPree>("YouShanRightPree")
        .Method<&Level5Fu::JudgeYSResult>("JudgeYSResult")
        .Method<&Level5Fu::HideHand>("HideHand")
        .Method<&Level5Fu::MoveHand>("MoveHand")
        .Method<&Level5Fu::ShowYouShan>("ShowYouShan")
        .Method<&Level5Fu::MoveYouShan>("MoveYouShan")
        .Method<&Level5Fu::FinishYouShan>("FinishYouShan")
        .Method<&Level5Fu::MoveFuQiang>("MoveFuQiang")
        .Method<&Level5Fu::FinishFuQiang>("FinishFuQiang")
        .Method<&Level5Fu::ShowAiGuo>("ShowAiGuo")
        .Method<&Level5Fu::MoveAiGuo>("MoveAiGuo")
        .Method<&Level5Fu::FinishAiGuo>("FinishAiGuo")
        .Method<&Level5Fu::HeXieItemPress>("HeXieItemPress")
        .Method<&Level5Fu::UpdateHeXieItem>("UpdateHeXieItem")
        .Method<&Level5Fu::MoveHeXieItem>("MoveHeXieItem")
        .Method<&Level5Fu::ShowHeXie>("ShowHeXie")
        .Method<&Level5Fu::MoveHeXie>("MoveHeXie")
        .Method<&Level5Fu::FinishHeXie>("FinishHeXie")
        .Method<&Level5Fu::InitHeXieState>("InitHeXieState");
}
