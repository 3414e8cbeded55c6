#include "ui/PanelNavigator.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"
#include "ui/AchievementPanel.h"
#include "ui/LevelPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ResultPanel.h"
#include "ui/StartPanel.h"
#include "ui/TwoBtnPanel.h"

void PanelNavigator::Update() {
    eng::AppEvents& app = eng::AppEvents::Get();
    if (app.focusLost || app.enteredBackground) {
        PauseIfPlaying();
        if (SoundManager* sm = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr)
            if (eng::AudioSource* m = sm->musicChannel.get(); m && !m->mute) {
                m->mute = true;
                musicHeld_ = true;
            }
    }
    if ((app.focusGained || app.enteredForeground) && app.hasFocus && !app.inBackground && musicHeld_) {
        musicHeld_ = false;
        if (SoundManager* sm = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr)
            if (eng::AudioSource* m = sm->musicChannel.get()) m->mute = !sm->MusicOpen();
    }
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::AC_Back)) Back();
}

bool PanelNavigator::PauseIfPlaying() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || gc->gameState != EGameState::Game) return false;
    PlayPanel* play = gc->playPanel.get();
    PausePanel* pause = gc->pausePanel.get();
    if (!play || !play->IsShow() || !pause || pause->IsShow()) return false;
    pause->Show();
    return true;
}

bool PanelNavigator::Back() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return false;
    // The topmost screen first: dialogs, the lists over the menus, the pause menu, then the screens.
    if (TwoBtnPanel* d = gc->twoBtnPanel.get(); d && d->IsShow()) return false;
    if (AchievementPanel* a = gc->achievementPanel.get(); a && a->IsShow()) {
        a->Hide();
        return true;
    }
    if (PausePanel* p = gc->pausePanel.get(); p && p->IsShow()) {
        p->OnContinueButton();
        return true;
    }
    if (PauseIfPlaying()) return true;
    if (ResultPanel* r = gc->resultPanel.get(); r && r->IsShow()) {
        r->OnMainButton();
        return true;
    }
    if (LevelPanel* l = gc->levelPanel.get(); l && l->IsShow()) {
        l->OnMainButton();
        return true;
    }
    if (StartPanel* s = gc->startPanel.get(); s && s->IsShow()) {
        if (eng::GameObject* lr = s->levelRoot.get(); lr && lr->activeSelf()) {
            s->OnBackButton();
            return true;
        }
    }
    return false;
}

TARVO_REGISTER(RegisterPanelNavigator) {
    eng::TypeBuilder<PanelNavigator>("PanelNavigator")
        .Doc("Back key and focus handling of the panels.")
        .Method<&PanelNavigator::Back>("Back")
        .Method<&PanelNavigator::PauseIfPlaying>("PauseIfPlaying");
}
