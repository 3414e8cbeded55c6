#pragma once
// How scripting components reach the game: the player's unit and the scene pieces the game
// controller holds, looked up at the moment an operation runs.
namespace eng {
class GameObject;
}

namespace scripting {

// The player's unit object, or nullptr when there is none in the scene.
eng::GameObject* CurUnitObject();

}  // namespace scripting
