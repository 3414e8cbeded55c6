/*
 * Keeps two sets of pointer ids, those pressing the button and those over it, fed by the pointer
 * callbacks. UpdateVisual derives the whole look from these sets and the usable state. It runs
 * after a change to the sets and again in every LateUpdate, so changes to interactable, colours or
 * canvas groups made elsewhere show without a notification. Clicks from pointers, paths and
 * reflection all pass through Press, which checks clickability itself.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {
void Drop(std::vector<int>& v, int id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }
// Ids stay unique, so repeated enters or downs of one pointer change nothing.
void Add(std::vector<int>& v, int id) {
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
}  // namespace

// Walks the parents afresh on each call, which suits occasional clicks; the per-frame UpdateVisual
// uses the cached group list instead.
bool Button::IsClickable() const { return interactable && isActiveAndEnabled() && GroupInteractable(gameObject()); }

void Button::Press() {
    if (IsClickable()) onClick.Invoke();
}

Graphic* Button::target() const {
    // An assigned graphic that no longer exists falls back to the object's own, like an empty
    // reference.
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() {
    UIEventSystem::Ensure();
    UpdateVisual();
}

void Button::OnDisable() {
    // The event system sends nothing to a disabled component, so the up and exit for these
    // pointers would not arrive and the button would look pressed when enabled again.
    pressing_.clear();
    inside_.clear();
    if (Graphic* g = target()) g->tint = Color::White();
}

void Button::LateUpdate() { UpdateVisual(); }

void Button::UpdateVisual() {
    Graphic* g = target();
    if (!g) return;
    bool usable = interactable && groups_.Get(gameObject());
    bool pressed = false;
    // One pointer must be in both sets. If pointer 1 is held but has slid off while pointer 2
    // merely hovers, the button is highlighted, not pressed.
    for (int id : pressing_)
        if (std::find(inside_.begin(), inside_.end(), id) != inside_.end()) pressed = true;
    bool hovered = !inside_.empty();
    if (transition == ButtonTransition::ColorTint) {
        // Disabled wins over pressed, and pressed over highlighted.
        g->tint = !usable ? disabledColor : pressed ? pressedColor : hovered ? highlightedColor : normalColor;
    } else {
        g->tint = Color::White();
    }
    if (transition == ButtonTransition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // While no swap is showing, the image's sprite is taken as the normal one, so a sprite
            // assigned by other code is adopted. During a swap it must not be read, or the pressed
            // or disabled sprite would replace the remembered normal one.
            if (!swapped_) normalSprite_ = img->sprite;
            const std::string* want = &normalSprite_;
            if (!usable && !disabledSprite.empty()) want = &disabledSprite;
            else if (usable && pressed && !pressedSprite.empty()) want = &pressedSprite;
            if (img->sprite != *want) img->sprite = *want;
            // Compares addresses, not names: a pressed sprite with the same name as the normal one
            // still counts as swapped.
            swapped_ = want != &normalSprite_;
            if (!swapped_) normalSprite_ = img->sprite;
        }
    }
}

void Button::OnPointerDown(const PointerEventData& e) {
    // A press on a non-interactable button is not recorded, so enabling it while the pointer is
    // held does not make it look pressed.
    if (e.button != 0 || !interactable) return;
    Add(pressing_, e.pointerId);
    // The event system sends enter before down, so the id is usually here already and Add ignores
    // it.
    Add(inside_, e.pointerId);
    UpdateVisual();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Not filtered by button or interactable, so a button made non-interactable during a press
    // still lets the pointer go.
    Drop(pressing_, e.pointerId);
    UpdateVisual();
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnPointerEnter(const PointerEventData& e) {
    Add(inside_, e.pointerId);
    UpdateVisual();
}

void Button::OnPointerExit(const PointerEventData& e) {
    Drop(inside_, e.pointerId);
    UpdateVisual();
}

bool Button::ClickAtPath(const std::string& path) {
    GameObject* go = World::Get().FindByPath(path);
    if (!go) return false;
    auto* b = go->GetComponent<Button>();
    // Checked here as well as in Press, because Press does not report whether the listeners ran.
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
    // The numbers must match the declaration order of ButtonTransition.
    RegisterEnum<ButtonTransition>("ButtonTransition", {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}});
    TypeBuilder<Button>("Button")
        .Doc("A clickable UI element; onClick runs its calls on a press.")
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("transition", &Button::transition)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedSprite", &Button::pressedSprite)
        .Field("disabledSprite", &Button::disabledSprite)
        .Method<&Button::Press>("Press")
        .Method<&Button::SetInteractable>("SetInteractable");
}

}  // namespace eng
