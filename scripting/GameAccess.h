#pragma once
// How scripting components reach the game: the player's unit and the scene pieces the game
// controller holds, looked up at the moment an operation runs.
namespace eng {
class GameObject;
}
class UnitMovement;

namespace scripting {

// The player's unit (the active, non-creature UnitMovement on the object named "Unit"), or nullptr.
UnitMovement* CurUnit();
// Its object, or nullptr.
eng::GameObject* CurUnitObject();

}  // namespace scripting
