#pragma once
// How scripting components reach the game: the player's unit and the scene pieces the game
// controller holds, looked up at the moment an operation runs.
namespace eng {
class Camera;
class GameObject;
}  // namespace eng
class ButtonDown;
class ButtonPress;
class FollowCamera;
class GameLevel;
class UnitMovement;

namespace scripting {

// The player's unit (the game controller's current unit), or nullptr.
UnitMovement* CurUnit();
// Its object, or nullptr.
eng::GameObject* CurUnitObject();
// The camera follower of the game controller, or nullptr.
FollowCamera* CameraFollower();
// The level that is loaded, or nullptr.
GameLevel* CurLevel();

// The in-game panel's controls: the left and right buttons and the jump button (found by their
// control names "left", "right" and "jump", also while hidden), or nullptr.
ButtonPress* LeftButton();
ButtonPress* RightButton();
ButtonDown* JumpButton();

// The game's main camera, or nullptr.
eng::Camera* GameCamera();

}  // namespace scripting
