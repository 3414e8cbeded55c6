#pragma once
// Localized labels of panels. A panel's LocalizationText labels are filled when the panel wakes, hidden
// ones included, so they read right the first frame the panel shows; the components are then switched
// off, so that their own start on the first show cannot overwrite a text the code has set since (a
// caller's button label, for instance). While the panel is enabled, a "language_change" on the event
// bus fills them again in the new language.
namespace eng {
class Component;
class GameObject;
}  // namespace eng

// Fills every LocalizationText label below `root` (those with a key) from the current table and disables
// those components. Without a localization manager in the scene the labels keep their scene texts.
// Returns the number of labels set.
int ApplyPanelTexts(eng::GameObject* root);

// Registers (on) or unregisters (off) `panel` for "language_change": the texts below its object are
// applied again. Panels call it from OnEnable / OnDisable.
void ListenForLanguageChange(eng::Component* panel, bool on);
