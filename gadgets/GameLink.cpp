/*
 * Gives props short calls to the player's unit, the game state, sounds, achievements, event
 * bindings and the camera's edges. Nothing is kept between calls: the controllers are looked up
 * anew each time, and where one is missing the sound or count is dropped and the game state reads
 * as not in play.
 */
#include "gadgets/GameLink.h"

#include <vector>

#include "actors/UnitMovement.h"
#include "engine/core/World.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/reflect/Binding.h"
#include "engine/render/Camera.h"
#include "foundation/SoundManager.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "scripting/GameAccess.h"

namespace gadgets {

UnitMovement* PlayerUnit() { return scripting::CurUnit(); }

bool InGame() {
    GameCtrl* gc = GameCtrl::Instance();
    return gc && gc->gameState == EGameState::Game;
}

void PlaySound(SoundType t) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio(t, false, 1);
}

void CountAchievement(AchievementType t, int add) {
    if (AchievementCtrl* ac = AchievementCtrl::Instance()) ac->UpdateAchievementData(t, add);
}

bool IsBound(const eng::BindingListBase& ev) { return !ev.persistent().empty() || ev.listenerCount() > 0; }

Borders CameraBorders() {
    // Edge midpoints 10 units in front of the camera, as the game camera computes them.
    float w = float(eng::Camera::ScreenWidth()), h = float(eng::Camera::ScreenHeight());
    Borders b;
    b.left = eng::ScreenToWorldPoint({0, h / 2, 10}).x;
    b.right = eng::ScreenToWorldPoint({w, h / 2, 10}).x;
    // Screen y counts downward here: 0 is the top edge, h the bottom.
    b.top = eng::ScreenToWorldPoint({w / 2, 0, 10}).y;
    b.bottom = eng::ScreenToWorldPoint({w / 2, h, 10}).y;
    return b;
}

}  // namespace gadgets
