#pragma once
// How scripting components reach the game: the player's unit and the scene pieces the game
// controller holds, looked up at the moment an operation runs.
namespace eng {
class Camera;
class GameObject;
}  // namespace eng
class ButtonDown;
class ButtonPress;
class UnitMovement;

namespace scripting {

// The player's unit (the active, non-creature UnitMovement on the object named "Unit"), or nullptr.
UnitMovement* CurUnit();
// Its object, or nullptr.
eng::GameObject* CurUnitObject();

// The in-game panel's controls: the left and right buttons and the jump button (found by their
// control names "left", "right" and "jump", also while hidden), or nullptr.
ButtonPress* LeftButton();
ButtonPress* RightButton();
ButtonDown* JumpButton();

// The game's main camera, or nullptr.
eng::Camera* GameCamera();

}  // namespace scripting
