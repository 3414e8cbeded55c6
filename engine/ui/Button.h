#pragma once
// A clickable UI element: click listeners from assets and from code, interactable, and the colour
// tint (or sprite swap) of its target graphic for the normal, highlighted, pressed and disabled states.
// Several pointers may hold it; it is pressed while any of them is down on it and inside.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class Graphic;

class ButtonClickedEvent : public EventList<> {};

enum class ButtonTransition : uint8_t { None, ColorTint, SpriteSwap };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on the button's object
    ButtonTransition transition = ButtonTransition::ColorTint;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite, disabledSprite;  // sprite swap

    // True when a press now would reach the listeners.
    bool IsClickable() const;
    // A full press and release on the button.
    void Press();
    void SetInteractable(bool on) { interactable = on; }
    bool IsInteractable() const { return interactable; }
    bool isPressed() const { return !pressing_.empty(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    // Applies the visual state to the target graphic now.
    void UpdateVisual();

    // Presses the clickable button at an object path; false when there is none.
    static bool ClickAtPath(const std::string& path);
    // Object paths of every active, clickable button, in scene order.
    static std::vector<std::string> ClickablePaths();

private:
    Graphic* target() const;
    std::vector<int> pressing_;  // pointers down on it
    std::vector<int> inside_;    // pointers over it
    std::string normalSprite_;
    bool swapped_ = false;
    GroupInteractableCache groups_;
};

}  // namespace eng
