#pragma once
// The UI event system: per pointer (the mouse and every finger on its own) it finds the topmost
// raycast-target UI element under the pointer and sends enter / down / up / click / drag / exit to the
// nearest object at or above it that handles the event. Two fingers can hold two buttons at once.
//
// A touch release sends, in this order: up (to the pressed object), click (when released over it),
// end-drag, then exit to everything the finger was over — a lifted finger leaves like a mouse leaving.
// The mouse keeps hovering after its release (exit only when it moves off).
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;  // Input::kMouse for the mouse, the finger number otherwise
    Vec2 position;      // screen pixels, origin top-left
    Vec2 delta;         // movement since the last event of this pointer
    float wheel = 0;    // scroll events: wheel notches, positive up
    Vec2 pressPosition;
    int button = 0;
    GameObject* pointerPress = nullptr;  // object that received the down
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData&) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData&) = 0;
};

// The mouse wheel turned over the object (or a child of it).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) = 0;
};

class UIEventSystem : public WorldSystem {
public:
    static UIEventSystem& Get();
    // Plugs the event system into the running world (UI components call it when enabled).
    static void Ensure();

    void OnInput() override;
    // Handles one pointer event now (OnInput runs this for the frame's events in order).
    void Process(const struct PointerEvent& e);

    // The topmost raycast-target UI object under a screen point, or nullptr.
    GameObject* RaycastUI(Vec2 screen) const;
    // True while the pointer is over UI, or while its press began on UI (until it is released).
    // Installed as StageView::pointerOverUI (engine/input/ScreenToWorld.h) for stage input.
    bool PointerOverUI(int pointerId) const;

    // Objects hit in the world when no UI is under a pointer (colliders); they get the same events.
    void SetWorldRaycaster(std::function<GameObject*(Vec2 screen)> r) { worldRaycaster_ = std::move(r); }

    // Movement (pixels) after which a press that could still click turns into a drag of an ancestor.
    float dragThreshold = 10;
    void Reset();

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        bool pressOnUI = false;
        bool overUI = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 position, pressPosition;
        int button = 0;
        std::vector<Ref<GameObject>> hovered;  // hit object and its ancestors
        Ref<GameObject> press, click, drag;
    };
    PointerState& State(int id);
    GameObject* Hit(Vec2 screen, bool& ui) const;
    void SetHover(PointerState& p, GameObject* hit, const PointerEventData& d);
    World* world_ = nullptr;
    uint64_t lastFrame_ = 0;
    std::vector<PointerState> pointers_;
    std::function<GameObject*(Vec2)> worldRaycaster_;
};

}  // namespace eng
