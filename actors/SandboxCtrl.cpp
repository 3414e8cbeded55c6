// The Sandbox scene's controller: puts the game in play so the unit can be steered at once.
#include "engine/core/Component.h"
#include "engine/reflect/Register.h"
#include "game/GameCtrl.h"

namespace {
class SandboxCtrl : public eng::Component {
public:
    void Start() override {
        if (GameCtrl* gc = GameCtrl::Instance()) gc->gameState = EGameState::Game;
    }
};
}  // namespace

TARVO_REGISTER(RegisterSandboxCtrl) {
    eng::TypeBuilder<SandboxCtrl>("SandboxCtrl").Order(100).Doc("Sandbox scene: sets the game state to Game when it starts.");
}
