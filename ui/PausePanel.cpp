/*
 * Runs the pause menu and moves the game state along with it. Showing the panel sets the state to
 * Menu, and each way out decides what follows: continue returns to Game, replay resets the level,
 * and home goes back to the start panel and releases the level. The handlers close the panel
 * through Hide(), so EventOnHide fires on each of these ways out.
 */
#include "ui/PausePanel.h"

#include "actors/UnitMovement.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "ui/GamePanelUtil.h"
#include "ui/PlayPanel.h"
#include "ui/StartPanel.h"

void PausePanel::Init() { BasePanelUI::Init(); }

void PausePanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = continueButton.get()) b->onClick.AddListener(D::Make<&PausePanel::OnContinueButton>(this));
    // The close button does the same as continue, so closing the menu also resumes play.
    if (eng::Button* b = pauseCloseBtn.get()) b->onClick.AddListener(D::Make<&PausePanel::OnContinueButton>(this));
    if (eng::Button* b = soundButton.get()) b->onClick.AddListener(D::Make<&PausePanel::OnSoundButton>(this));
    if (eng::Button* b = replayButton.get()) b->onClick.AddListener(D::Make<&PausePanel::OnReplayButton>(this));
    if (eng::Button* b = homeButton.get()) b->onClick.AddListener(D::Make<&PausePanel::OnHomeButton>(this));
}

void PausePanel::Show() {
    BasePanelUI::Show();
    // The images are refreshed on each show, so they match the sound state at that moment.
    UpdateSoundImage();
    if (GameCtrl* gc = GameCtrl::Instance()) gc->gameState = EGameState::Menu;
}

void PausePanel::Hide() {
    EventOnHide.Invoke();
    BasePanelUI::Hide();
}

void PausePanel::UpdateSoundImage() { gamepanels::ShowSoundState(soundOnImage.get(), soundOffImage.get()); }

// Back also ends up here through OnBack(), so the key and the two buttons resume play in the same
// way.
void PausePanel::OnContinueButton() {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    // A level that ended while the panel was open stays ended: only the panel goes.
    if (gc && gc->gameState != EGameState::GameOver) gc->gameState = EGameState::Game;
    Hide();
}

void PausePanel::OnSoundButton() {
    gamepanels::PlayClick();
    gamepanels::ToggleSound();
    UpdateSoundImage();
}

// Does not set gameState itself, unlike continue; the level is reset before the hide event goes
// out.
void PausePanel::OnReplayButton() {
    gamepanels::PlayClick();
    if (GameCtrl* gc = GameCtrl::Instance()) gc->ResetCurLevel();
    Hide();
}

void PausePanel::OnHomeButton() {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    // Without a GameCtrl the panel stays open, as there is no start panel to go to.
    if (!gc) return;
    if (StartPanel* sp = gc->startPanel.get()) sp->Show();
    // Set after the start panel's Show() and before the hides, so listeners of EventOnHide already
    // see Menu.
    gc->gameState = EGameState::Menu;
    if (PlayPanel* pp = gc->playPanel.get()) pp->Hide();
    // Hidden while the level still exists, so that the hide event reaches its listeners.
    Hide();
    if (GameLevel* level = gc->curGameLevel.get()) level->gameObject()->SetActive(false);
    if (UnitMovement* unit = gc->curUnit.get()) unit->gameObject()->SetActive(false);
    // Comes last because the lines above still reach the level and its unit through gc.
    gc->ReleaseCurLevel();
}

// Show has overloads through the using declaration, so the cast picks the one without arguments.
TARVO_REGISTER(RegisterPausePanel) {
    eng::TypeBuilder<PausePanel>("PausePanel")
        .Base<BasePanelUI>()
        .Doc("Pause menu: continue, replay, home, sound switch.")
        .Field("continueButton", &PausePanel::continueButton)
        .Field("pauseCloseBtn", &PausePanel::pauseCloseBtn)
        .Field("replayButton", &PausePanel::replayButton)
        .Field("homeButton", &PausePanel::homeButton)
        .Field("soundButton", &PausePanel::soundButton)
        .Field("soundOnImage", &PausePanel::soundOnImage)
        .Field("soundOffImage", &PausePanel::soundOffImage)
        .Field("EventOnHide", &PausePanel::EventOnHide)
        .Method<static_cast<void (PausePanel::*)()>(&PausePanel::Show)>("Show")
        .Method<&PausePanel::Hide>("Hide")
        .Method<&PausePanel::UpdateSoundImage>("UpdateSoundImage");
}
