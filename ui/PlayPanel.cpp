/*
 * Drives the overlay seen during a level. Init() records the jump button's scene position and
 * joins the event bus, Show() takes the current level from GameCtrl and resets the label and the
 * jump button, and OnRealse() leaves the bus. The button handlers first check that the level is
 * still running and that no solution demo is on, then hand over to the pause panel or the tip
 * panel.
 */
#include "ui/PlayPanel.h"

#include "actors/ControlButtons.h"
#include "actors/UnitMovement.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "game/SolutionDemo.h"
#include "ui/PanelNavigator.h"
#include "ui/GamePanelUtil.h"
#include "ui/PausePanel.h"

namespace {
constexpr const char* kTipCountEvent = "Event_Update_Tip_Count";

// A missing GameCtrl counts as ended, so callers that got false can use GameCtrl::Instance()
// without a null check.
bool LevelEnded() {
    GameCtrl* gc = GameCtrl::Instance();
    return !gc || gc->gameState == EGameState::GameOver;
}
}  // namespace

void PlayPanel::Init() {
    BasePanelUI::Init();
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
    if (auto* bus = VeskEvent::EventManager::Instance())
        bus->Register(kTipCountEvent, VeskEvent::EventHandler::Make<&PlayPanel::UpdateTipCountEvent>(this));
    // The position must be read before anything moves the button, because it is what
    // SetJumpBtnPosNormal() restores.
    if (eng::RectTransform* r = jumpButtonRect.get()) jumpBtnNormalPos = r->anchoredPosition();
    // Derived from the normal position: with that at (400, 150) the centre position is (400, 500).
    jumpBtnCenterPos = jumpBtnNormalPos + eng::Vec2{0, 350};
}

void PlayPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = pauseButton.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&PlayPanel::OnPauseButton>(this));
    if (eng::Button* b = buttonTip.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&PlayPanel::OnTipButton>(this));
}

void PlayPanel::Show() {
    // Drops timed calls left from before, so that they cannot act on the newly shown panel.
    CancelInvoke();
    GameCtrl* gc = GameCtrl::Instance();
    // Null when there is no GameCtrl; the panel still shows in that case.
    levelData = gc ? gc->GetLevelData(gc->CurLevelId()) : nullptr;
    SetLevelText();
    // Undoes a move to the centre made during an earlier level.
    SetJumpBtnPosNormal();
    BasePanelUI::Show();
}

void PlayPanel::OnRealse() {
    BasePanelUI::OnRealse();
    // During shutdown the world or the bus may already be gone, so both are checked before
    // unregistering. The handler is built from the same method and object as in Init(), which is
    // how the bus can match it.
    if (eng::World::Exists() && VeskEvent::EventManager::HasInstance())
        VeskEvent::EventManager::Instance()->UnRegister(
            kTipCountEvent, VeskEvent::EventHandler::Make<&PlayPanel::UpdateTipCountEvent>(this));
}

void PlayPanel::UpdateTipCountEvent(const void*, const VeskEvent::Event&) {}

// Level ids run on from a base for each type. If a type's base were 1000, id 1005 would give the
// type's name followed by 5. Without a GameCtrl only the number remains.
std::string PlayPanel::LevelLabel(int levelId) {
    GameCtrl* gc = GameCtrl::Instance();
    LevelType t = GameCtrl::GetLevelTypeByID(levelId);
    return (gc ? gc->GetLevelTypeDesc(t) : std::string()) + std::to_string(levelId - LevelTypeBase(t));
}

void PlayPanel::SetLevelText() {
    GameCtrl* gc = GameCtrl::Instance();
    if (eng::Text* t = levelText.get()) t->text = LevelLabel(gc ? gc->CurLevelId() : 0);
    if (eng::Text* t = testLevelTip.get()) t->text.clear();
}

void PlayPanel::UpdateCtrlButton(GameLevel* gameLevel) {
    // With no level the buttons keep the visibility they had.
    if (!gameLevel) return;
    gamepanels::SetActive(leftButton.get(), gameLevel->showLeftButton);
    gamepanels::SetActive(rightButton.get(), gameLevel->showRightButton);
    gamepanels::SetActive(jumpButton.get(), gameLevel->showJumpButton);
}

void PlayPanel::SetJumpBtnPosNormal() {
    if (eng::RectTransform* r = jumpButtonRect.get()) r->SetAnchoredPosition(jumpBtnNormalPos);
}

void PlayPanel::SetJumpBtnCenterPos() {
    if (eng::RectTransform* r = jumpButtonRect.get()) r->SetAnchoredPosition(jumpBtnCenterPos);
}

void PlayPanel::OnPauseButton() {
    if (LevelEnded() || SolutionDemo::Running()) return;
    gamepanels::PlayClick();
    if (PausePanel* p = GameCtrl::Instance()->pausePanel.get()) p->Show();
}

// Unlike the pause button this plays no click, and it returns true only if the pause panel was
// really opened.
bool PlayPanel::OnBack() { return PanelNavigator::PauseGame(); }

void PlayPanel::OnTipButton() {
    if (LevelEnded() || SolutionDemo::Running()) return;
    gamepanels::PlayClick();
    TipBtnClick();
}

// Separate from OnTipButton() and registered by name, so other code can open the tip without the
// click sound or the checks for an ended level or a running demo.
void PlayPanel::TipBtnClick() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    const LevelData* d = gc->GetLevelData(gc->CurLevelId());
    // The key comes from the level's asset name: "Forest3" gives "Tip_Forest3". Without level data
    // it is just "Tip_".
    std::string key = "Tip_" + (d ? d->assetName : std::string());
    gc->ShowTipPanel(gamepanels::Loc(key, key));
}

void PlayPanel::UnitJumpRelease() {
    if (LevelEnded()) return;
    // A missing unit is ignored, for example when the button is let go after the unit has been
    // removed.
    if (UnitMovement* u = GameCtrl::Instance()->curUnit.get()) u->SwitchGravityScale(false);
}

TARVO_REGISTER(RegisterPlayPanel) {
    eng::TypeBuilder<PlayPanel>("PlayPanel")
        .Base<BasePanelUI>()
        .Doc("In-game overlay: control buttons, level label, pause and tip buttons.")
        .Field("leftButton", &PlayPanel::leftButton)
        .Field("rightButton", &PlayPanel::rightButton)
        .Field("jumpButton", &PlayPanel::jumpButton)
        .Field("leftBtnPress", &PlayPanel::leftBtnPress)
        .Field("rightBtnPress", &PlayPanel::rightBtnPress)
        .Field("jumpButtonDown", &PlayPanel::jumpButtonDown)
        .Field("jumpButtonRect", &PlayPanel::jumpButtonRect)
        .Field("jumpBtnNormalPos", &PlayPanel::jumpBtnNormalPos)
        .Field("jumpBtnCenterPos", &PlayPanel::jumpBtnCenterPos)
        .Field("pauseButton", &PlayPanel::pauseButton)
        .Field("buttonTip", &PlayPanel::buttonTip)
        .Field("levelText", &PlayPanel::levelText)
        .Field("testLevelTip", &PlayPanel::testLevelTip)
        .Method<static_cast<void (PlayPanel::*)()>(&PlayPanel::Show)>("Show")
        .Method<&PlayPanel::SetLevelText>("SetLevelText")
        .Method<&PlayPanel::SetJumpBtnPosNormal>("SetJumpBtnPosNormal")
        .Method<&PlayPanel::SetJumpBtnCenterPos>("SetJumpBtnCenterPos")
        .Method<&PlayPanel::TipBtnClick>("TipBtnClick")
        .Method<&PlayPanel::UnitJumpRelease>("UnitJumpRelease");
}
