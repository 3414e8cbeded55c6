#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"

namespace eng {

void Button::Press() {
    if (IsClickable()) onClick.Invoke();
}

bool Button::ClickAtPath(const std::string& path) {
    GameObject* go = World::Get().FindByPath(path);
    if (!go) return false;
    auto* b = go->GetComponent<Button>();
    if (!b || !b->IsClickable()) return false;
    b->Press();
    return true;
}

std::vector<std::string> Button::ClickablePaths() {
    std::vector<std::string> out;
    std::vector<Button*> all;
    World::Get().FindObjectsOfType(all);
    for (Button* b : all)
        if (b->IsClickable()) out.push_back(b->gameObject()->Path());
    return out;
}

TARVO_REGISTER(RegisterButton) {
    TypeBuilder<Button>("Button")
        .Doc("A clickable UI element; onClick runs its calls on a press.")
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Method<&Button::Press>("Press");
}

}  // namespace eng
