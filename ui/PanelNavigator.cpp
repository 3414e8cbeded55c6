/*
 * Polls the app events and the keys once per frame. A loss of focus pauses play and mutes the
 * music, a return restores the music, and a back key is passed to UIManager. The game itself stays
 * paused on return, since nothing here closes the pause panel.
 */
#include "ui/PanelNavigator.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"
#include "game/SolutionDemo.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/UIManager.h"

void PanelNavigator::Update() {
    eng::AppEvents& app = eng::AppEvents::Get();
    if (app.focusLost || app.enteredBackground) {
        PauseIfPlaying();
        if (SoundManager* sm = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr)
            if (eng::AudioSource* m = sm->musicChannel.get(); m && !m->mute) {
                m->mute = true;
                // Set only when this code did the muting, so a channel that was already mute is
                // left alone on return.
                musicHeld_ = true;
            }
    }
    if ((app.focusGained || app.enteredForeground) && app.hasFocus && !app.inBackground && musicHeld_) {
        musicHeld_ = false;
        // The mute follows the current music setting, so music that is switched off stays silent.
        if (SoundManager* sm = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr)
            if (eng::AudioSource* m = sm->musicChannel.get()) m->mute = !sm->MusicOpen();
    }
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::AC_Back)) Back();
}

bool PanelNavigator::PauseGame() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || gc->gameState != EGameState::Game || SolutionDemo::Running()) return false;
    PlayPanel* play = gc->playPanel.get();
    PausePanel* pause = gc->pausePanel.get();
    // An open pause panel gives false, so repeated focus events do not show it again.
    if (!play || !play->IsShow() || !pause || pause->IsShow()) return false;
    pause->Show();
    return true;
}

bool PanelNavigator::Back() { return UIManager::Back(); }

TARVO_REGISTER(RegisterPanelNavigator) {
    eng::TypeBuilder<PanelNavigator>("PanelNavigator")
        .Doc("Back key and focus handling of the panels.")
        .Method<&PanelNavigator::Back>("Back")
        .Method<&PanelNavigator::PauseIfPlaying>("PauseIfPlaying");
}
