#pragma once
// Collider pointer hooks (OnMouseDown/Up/UpAsButton/Drag/Enter/Exit) for the primary pointer: the left
// mouse button, or the first finger down while no other is. Created with the physics world.
//
// Per event of the frame, in order: a press over a collider sends OnMouseDown to every component of
// that collider's object; the release sends OnMouseUpAsButton (when released over the same object),
// then OnMouseUp, to the pressed object wherever the release is. OnMouseDrag goes to the pressed
// object once per later frame while held. Hover (Enter/Exit) follows the mouse, or a held finger; a
// finger's hover ends with its release. A press that the UI claims (PointerOverUI) reaches no stage
// object, and that pointer hovers nothing until it is released. Trigger colliders take part only
// while Physics2D::queriesHitTriggers() is on; the "Ignore Raycast" layer never does. The object hit is
// the collider nearest the camera (smallest z), the most recently created one among equals.
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {

class StagePointerInput : public WorldSystem {
public:
    void OnInput() override;
    // The object whose collider is under a screen position (nullptr when none).
    static GameObject* PickAt(Vec2 screen);

private:
    static constexpr int kNoFinger = -1000;
    void Hover(GameObject* now);
    void Send(GameObject* g, void (Component::*hook)());

    Ref<GameObject> hover_, pressed_;
    int finger_ = kNoFinger;
    bool held_ = false;
    bool blocked_ = false;
    bool pressedThisFrame_ = false;
    bool mouseSeen_ = false;
    std::vector<ObjectId> receivers_;
};

}  // namespace eng
