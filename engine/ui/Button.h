#pragma once
// A clickable UI element: click listeners from assets and from code.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Binding.h"

namespace eng {

class ButtonClickedEvent : public EventList<> {};

class Button : public Component {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;

    // True when a press now would reach the listeners.
    bool IsClickable() const { return interactable && isActiveAndEnabled(); }
    // A full press and release on the button.
    void Press();

    // Presses the clickable button at an object path; false when there is none.
    static bool ClickAtPath(const std::string& path);
    // Object paths of every active, clickable button, in scene order.
    static std::vector<std::string> ClickablePaths();
};

}  // namespace eng
