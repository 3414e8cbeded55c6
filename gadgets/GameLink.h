#pragma once
// How props reach the rest of the game: the player's unit, the game state, sounds, achievements.
#include "engine/core/Math.h"

namespace eng {
class BindingListBase;
class Component;
class GameObject;
}  // namespace eng
class UnitMovement;
enum class SoundType;
enum class AchievementType;

namespace gadgets {

// The player's unit (the game controller's current unit), or nullptr.
UnitMovement* PlayerUnit();
// The game state is Game.
bool InGame();
// One effect, not looped, volume 1.
void PlaySound(SoundType t);
void CountAchievement(AchievementType t, int add = 1);
// An event with a persistent call or a run-time listener.
bool IsBound(const eng::BindingListBase& ev);
// Left, right, top and bottom world coordinates of the game camera's screen edges (midpoints).
struct Borders {
    float left = 0, right = 0, top = 0, bottom = 0;
};
Borders CameraBorders();

}  // namespace gadgets
