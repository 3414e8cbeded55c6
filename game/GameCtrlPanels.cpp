// The game controller's panel switches.
#include "actors/ControlButtons.h"
#include "engine/core/World.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "foundation/Localization.h"
#include "engine/core/Log.h"

void GameCtrl::ShowStartPanel() { gameState = EGameState::Menu; }
void GameCtrl::ShowLevelPanel() { gameState = EGameState::Menu; }
void GameCtrl::ShowPlayPanel() {
    // The on-screen controls of the main scene.
    if (eng::GameObject* controls = eng::W().FindByPath("UIRootCanvas/Controls")) controls->SetActive(true);
}

void GameCtrl::ShowComeSoon() {
    Localization* loc = Localization::Instance();
    eng::Log::Info(loc ? loc->GetString("come_soon") : std::string("come_soon"));
}

namespace {
// Every on-screen control button of the scene, shown or hidden.
template <class T, class F>
void ForEachControl(F&& f) {
    for (eng::ObjectId id : eng::W().componentIds())
        if (auto* b = dynamic_cast<T*>(static_cast<eng::Component*>(eng::ResolveObject(id)))) f(b);
}
}  // namespace

void GameCtrl::ShowLevelControlButtons() {
    GameLevel* level = curGameLevel.get();
    if (!level) return;
    ForEachControl<ButtonPress>([&](ButtonPress* b) {
        if (b->controlName == "left") b->gameObject()->SetActive(level->showLeftButton);
        if (b->controlName == "right") b->gameObject()->SetActive(level->showRightButton);
    });
    ForEachControl<ButtonDown>([&](ButtonDown* b) {
        if (b->controlName == "jump") b->gameObject()->SetActive(level->showJumpButton);
    });
}

void GameCtrl::ReleaseControlButtons() {
    ForEachControl<ButtonPress>([](ButtonPress* b) { b->ClearPress(); });
}

void GameCtrl::ShowResultPanels(bool) {}
