/*
 * Presents the end of a level and carries the player on from it. ShowResult is the entry point: it
 * sets texts and buttons for the outcome, records a win in GameCtrl, may announce the extra levels
 * and then shows the panel. The next level id it finds on a win is kept in nextLevelId, which
 * IsOpenExLevel and the Next button read later. The buttons drive GameCtrl to reset, release or
 * load a level and then hide the panel. The checkpoint state also lives in GameCtrl, and is
 * cleared here unless the player restarts from the checkpoint.
 */
#include "ui/ResultPanel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "game/GameCtrl.h"
#include "game/LevelCatalogue.h"
#include "channels/ChannelProfile.h"
#include "shell/Main.h"
#include "ui/GamePanelUtil.h"
#include "ui/PlayPanel.h"
#include "ui/StartPanel.h"
#include "ui/TwoBtnPanel.h"
#include "ui/VeskGameItem.h"

using gamepanels::SetActive;

namespace {
// Gives null for an unassigned component instead of dereferencing it.
eng::GameObject* ObjectOf(eng::Component* c) { return c ? c->gameObject() : nullptr; }
}  // namespace

void ResultPanel::Init() {
    BasePanelUI::Init();
    // The panel's root starts inactive, so nothing is seen before the first result.
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
}

void ResultPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = buttonMain.get()) b->onClick.AddListener(D::Make<&ResultPanel::OnMainButton>(this));
    if (eng::Button* b = buttonNext.get()) b->onClick.AddListener(D::Make<&ResultPanel::OnNextButton>(this));
    if (eng::Button* b = buttonRestart.get()) b->onClick.AddListener(D::Make<&ResultPanel::OnRestartButton>(this));
    // Shares its handler with buttonRestart; ShowResult makes one of the two active, depending on
    // the outcome.
    if (eng::Button* b = buttonRestartNormal.get())
        b->onClick.AddListener(D::Make<&ResultPanel::OnRestartButton>(this));
    if (eng::Button* b = buttonRestartFlag.get())
        b->onClick.AddListener(D::Make<&ResultPanel::OnRestartFlagButton>(this));
    if (eng::Button* b = buttonWalkthrough.get())
        b->onClick.AddListener(D::Make<&ResultPanel::OnWalkthroughButton>(this));
}

// Does nothing, not even show the panel, without a GameCtrl. The clear times have to be in
// GameCtrl before the call, because UpdateClearTime reads them from there.
void ResultPanel::ShowResult(bool result) {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    UpdateClearTime(result);
    UpdateBgSize(result);

    SetActive(ObjectOf(buttonRestart.get()), result);
    SetActive(ObjectOf(buttonRestartNormal.get()), !result);
    SetActive(ObjectOf(buttonRewardTip.get()), false);
    SetActive(flagCountRoot.get(), false);
    SetActive(ObjectOf(buttonWalkthrough.get()), ChannelProfile::Current().walkthroughButton);
    // Index 0 is already a checkpoint and -1 means none, hence the test for zero or more.
    SetActive(ObjectOf(buttonRestartFlag.get()), !result && gc->curLevelFlagIndex >= 0);
    SetActive(winObject.get(), result);
    SetActive(loseObject.get(), !result);

    int curId = gc->CurLevelId();
    if (result) {
        // Has to come before IsOpenExLevel, which compares this id. A loss leaves the id from the
        // last win in place, but Next is hidden then.
        nextLevelId = gc->GetNextLevelId(curId);
        gc->SetLevelStar(curId, 1);
        // An id of zero or less means there is no following level, so nothing is unlocked and Next
        // is hidden.
        if (nextLevelId > 0) {
            gc->SetMaxLevel(nextLevelId, GameCtrl::GetLevelTypeByID(nextLevelId), false);
            SetActive(ObjectOf(buttonNext.get()), true);
        } else {
            SetActive(ObjectOf(buttonNext.get()), false);
        }
        if (eng::Text* t = resultText.get()) t->text = gamepanels::Loc("success", "success");
        if (eng::Text* t = walkthroughText.get()) t->text = gamepanels::Loc("ui_share_walkthrough", "分享攻略");
        // Called for the dialog it may open; the returned answer is not needed here.
        IsOpenExLevel();
    } else {
        if (eng::Text* t = resultText.get()) t->text = gamepanels::Loc("failure", "failure");
        SetActive(ObjectOf(buttonNext.get()), false);
        if (eng::Text* t = walkthroughText.get()) t->text = gamepanels::Loc("ui_view_walkthrough", "查看攻略");
    }
    ShowGameItem();
    BasePanelUI::Show();
}

// Both labels are emptied after a loss or without a GameCtrl, so times from an earlier win do not
// linger.
void ResultPanel::UpdateClearTime(bool result) {
    GameCtrl* gc = GameCtrl::Instance();
    eng::Text* now = newClearTimeText.get();
    eng::Text* best = oldClearTimeText.get();
    if (result && gc) {
        if (now)
            now->text =
                gamepanels::LocFormat("ui_time_value", "本次时间: {0}s", {gamepanels::SecondsText(gc->newClearTime)});
        if (best)
            best->text = gamepanels::LocFormat("ui_best_time_value", "历史最佳: {0}s",
                                               {gamepanels::SecondsText(gc->oldClearTime)});
    } else {
        if (now) now->text.clear();
        if (best) best->text.clear();
    }
}

// The width stays 660; the height is 435 after a win and 380 after a loss.
void ResultPanel::UpdateBgSize(bool result) {
    if (eng::RectTransform* r = bgRectTsf.get()) r->SetSizeDelta({kBgWidth, result ? kBgHeightWin : kBgHeightLose});
}

// The card is hidden first, so each early return below leaves it hidden.
void ResultPanel::ShowGameItem() {
    eng::GameObject* card = veskGameItem.get();
    if (!card) return;
    SetActive(card, false);
    if (!ChannelProfile::Current().promoCard) return;
    GameCtrl* gc = GameCtrl::Instance();
    // Offered after even level ids: level 12 can show the card, level 13 cannot.
    if (!gc || gc->CurLevelId() % 2 != 0) return;
    Main* m = Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
    const VeskGameData* game = m ? m->GetRandomVeskGameData() : nullptr;
    auto* item = card->GetComponent<VeskGameItem>();
    if (!game || !item) return;
    // Activated before Init, because Init may hide it again and that has to be the last word.
    SetActive(card, true);
    item->Init(game);  // hides the card again when the game has no icon
}

// Tells whether the level just won leads into the extra levels, and announces them if they are not
// open yet. It relies on nextLevelId from ShowResult. True is returned for an offer even when the
// levels are already open or no dialog is assigned; false means there was no offer.
bool ResultPanel::IsOpenExLevel() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return false;
    int curId = gc->CurLevelId();
    bool offer = false;
    if (ChannelProfile::Current().exOpensAfterNormal) {
        // The offer is made at the step across id 200: from level 40 with 201 next it applies,
        // from 40 with 41 next it does not. An id of exactly 200 fails on either side.
        offer = curId < 200 && nextLevelId > 200;
        if (offer && gc->isExOpen) return true;
    } else {
        // The lookup may give null, for instance when there is no next level, and that counts as
        // no offer.
        const LevelData* next = gc->GetLevelData(nextLevelId);
        // Here the offer depends on the next level, with an id below 400, using the template
        // asset.
        offer = next && nextLevelId < 400 && next->assetName == kLevelTemplateName;
        if (offer && gc->isExOpen) {
            eng::Log::Info("ex 关卡已经开启了呢");
            return true;
        }
    }
    if (!offer) return false;
    if (TwoBtnPanel* dlg = gc->twoBtnPanel.get())
        dlg->ShowOneBtn(
            gamepanels::Loc("ui_ex_unlocked", "恭喜解锁“番外关卡”"),
            [] {
                // GameCtrl is fetched again because the button is pressed later, when the one used
                // above may be gone.
                if (GameCtrl* g = GameCtrl::Instance()) g->OpenExLevel();
            },
            gamepanels::Loc("ui_ok", "确定"));
    return true;
}

// With `isFlag` the checkpoint index and its time are kept for the reset. Otherwise both are
// cleared before ResetCurLevel, and -1 is also the value that keeps the checkpoint button hidden
// after the next loss.
void ResultPanel::RestartButtonPress(bool isFlag) {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    if (!isFlag) {
        gc->curLevelFlagIndex = -1;
        gc->curFlagTime = 0;
    }
    gc->ResetCurLevel();
    Hide();
}

// Also the answer to the back action. The level is released before the start panel appears, and
// this panel hides last.
void ResultPanel::OnMainButton() {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    gc->ReleaseCurLevel();
    if (StartPanel* sp = gc->startPanel.get()) sp->Show();
    Hide();
}

void ResultPanel::OnNextButton() {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    // The checkpoint belongs to the level just finished and must not carry over to the next one.
    gc->curLevelFlagIndex = -1;
    gc->curFlagTime = 0;
    // The panel may be gone by the time the level has loaded, so the callback holds a Ref and
    // checks it instead of using `this`.
    eng::Ref<ResultPanel> self(this);
    // Hiding and the play panel wait for the load callback, so the result stays up until then.
    gc->LoadLevel(nextLevelId, [self] {
        if (ResultPanel* p = self.get()) p->Hide();
        if (GameCtrl* g = GameCtrl::Instance())
            if (PlayPanel* pp = g->playPanel.get()) pp->Show();
    });
}

void ResultPanel::OnRestartButton() { RestartButtonPress(false); }

void ResultPanel::OnRestartFlagButton() { RestartButtonPress(true); }

void ResultPanel::OnWalkthroughButton() {
    gamepanels::PlayClick();
    // The same forum page serves both outcomes; just the button's wording differs between sharing
    // and viewing.
    ChannelProfile::Current().OpenForum("walkthrough");
}

TARVO_REGISTER(RegisterResultPanel) {
    // nextLevelId is registered as well, next to the scene references.
    eng::TypeBuilder<ResultPanel>("ResultPanel")
        .Base<BasePanelUI>()
        .Doc("Level end: outcome, times, next, restarts, home, walkthrough.")
        .Field("bgRectTsf", &ResultPanel::bgRectTsf)
        .Field("resultText", &ResultPanel::resultText)
        .Field("newClearTimeText", &ResultPanel::newClearTimeText)
        .Field("oldClearTimeText", &ResultPanel::oldClearTimeText)
        .Field("winObject", &ResultPanel::winObject)
        .Field("loseObject", &ResultPanel::loseObject)
        .Field("buttonMain", &ResultPanel::buttonMain)
        .Field("buttonNext", &ResultPanel::buttonNext)
        .Field("buttonRestart", &ResultPanel::buttonRestart)
        .Field("buttonRestartNormal", &ResultPanel::buttonRestartNormal)
        .Field("buttonRestartFlag", &ResultPanel::buttonRestartFlag)
        .Field("buttonWalkthrough", &ResultPanel::buttonWalkthrough)
        .Field("walkthroughText", &ResultPanel::walkthroughText)
        .Field("buttonRewardTip", &ResultPanel::buttonRewardTip)
        .Field("flagCountRoot", &ResultPanel::flagCountRoot)
        .Field("veskGameItem", &ResultPanel::veskGameItem)
        .Field("nextLevelId", &ResultPanel::nextLevelId)
        .Method<&ResultPanel::ShowResult>("ShowResult")
        .Method<&ResultPanel::RestartButtonPress>("RestartButtonPress")
        .Method<&ResultPanel::IsOpenExLevel>("IsOpenExLevel");
}
