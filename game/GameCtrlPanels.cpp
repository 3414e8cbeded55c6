// The game controller's panel switches.
#include "actors/ControlButtons.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/Localization.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "ui/LevelPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ResultPanel.h"
#include "ui/StartPanel.h"
#include "ui/TipPanel.h"
#include "ui/UIManager.h"

using eng::Log;

namespace {
// Each switch goes through the panel's Ref, so a scene that lacks a panel just skips that step.
template <class P>
void HidePanel(const eng::Ref<P>& p) {
    if (P* panel = p.get()) panel->Hide();
}
}  // namespace

// Shows the start panel without hiding any other. The state becomes Menu even when the scene has
// no start panel.
void GameCtrl::ShowStartPanel() {
    if (StartPanel* p = startPanel.get()) p->Show();
    gameState = EGameState::Menu;
}

void GameCtrl::ShowLevelPanel() {
    HidePanel(startPanel);
    if (LevelPanel* p = levelPanel.get()) p->Show();
    HidePanel(resultPanel);
    HidePanel(playPanel);
    gameState = EGameState::Menu;
}

// Leaves gameState as it is, unlike the start and level switches, so the caller has to set the
// state of play.
void GameCtrl::ShowPlayPanel() {
    HidePanel(startPanel);
    HidePanel(levelPanel);
    HidePanel(resultPanel);
    if (PlayPanel* p = playPanel.get()) p->Show();
}

void GameCtrl::ShowShopPanel() {
    if (BasePanelUI* p = shopPanel.get()) p->Show();
}

void GameCtrl::ShowInfoPanel() {
    if (BasePanelUI* p = infoPanel.get()) p->Show();
}

void GameCtrl::ShowTipPanel(const std::string& tip) {
    if (TipPanel* p = UIManager::FindPanel<TipPanel>()) p->Show(tip);
    else Log::Error("ShowTipPanel: the scene has no tip panel");
}

void GameCtrl::ShowComeSoon() {
    // HasInstance is asked first; when there is no instance yet, the scene is searched for the
    // component instead.
    Localization* loc =
        Localization::HasInstance() ? Localization::Instance() : eng::W().FindObjectOfType<Localization>();
    std::string text = loc ? loc->GetString("come_soon") : std::string();
    // A missing or empty translation shows the key itself, so the fly tip is not blank.
    if (UIManager* ui = UIManager::Instance()) ui->ShowFlyTip(text.empty() ? "come_soon" : text, 2);
}

void GameCtrl::ShowLevelControlButtons() {
    if (PlayPanel* p = playPanel.get()) p->UpdateCtrlButton(curGameLevel.get());
}

// Clears the press held by the left and right buttons; each is tested separately because a play
// panel may have only one of them.
void GameCtrl::ReleaseControlButtons() {
    PlayPanel* p = playPanel.get();
    if (!p) return;
    if (ButtonPress* b = p->leftBtnPress.get()) b->ClearPress();
    if (ButtonPress* b = p->rightBtnPress.get()) b->ClearPress();
}

// The pause panel is hidden only if it is showing. The result goes to the result panel, which is
// given win or loss, while gameState is left to the caller.
void GameCtrl::ShowResultPanels(bool result) {
    HidePanel(playPanel);
    if (PausePanel* p = pausePanel.get(); p && p->IsShow()) p->Hide();
    if (ResultPanel* p = resultPanel.get()) p->ShowResult(result);
    HidePanel(levelPanel);
}
