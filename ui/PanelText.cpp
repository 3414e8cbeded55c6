/*
 * Fills the localized labels under a panel and ties the same fill to the language event. Each
 * label's LocalizationText is disabled after its first fill but is still found by later ones, so a
 * language change reaches it again.
 */
#include "ui/PanelText.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/Localization.h"
#include "foundation/UConst.h"

namespace {
const Localization* Manager() {
    if (!eng::World::Exists()) return nullptr;
    return Localization::HasInstance() ? Localization::Instance() : eng::W().FindObjectOfType<Localization>();
}
// Only its address matters, as a key that is the same when registering and unregistering.
const char kLanguageKey = 0;  // identifies the listener of a panel
}  // namespace

int ApplyPanelTexts(eng::GameObject* root) {
    const Localization* loc = Manager();
    if (!root) return 0;
    std::vector<LocalizationText*> found;
    root->GetComponentsInChildren(found, true);
    int n = 0;
    for (LocalizationText* lt : found) {
        if (lt->key.empty()) continue;  // nothing to look up
        eng::Text* label = lt->gameObject()->GetComponent<eng::Text>();
        lt->text = label;
        if (label && loc) {
            label->SetText(loc->GetString(lt->key));
            ++n;
        }
        // Also reached when there is no label or no manager; such entries are not counted in the
        // result.
        lt->SetEnabled(false);
    }
    return n;
}

void ListenForLanguageChange(eng::Component* panel, bool on) {
    if (!panel) return;
    // Unregistering uses a bus only if one already exists.
    auto* bus = on ? VeskEvent::EventManager::Instance()
                   : (VeskEvent::EventManager::HasInstance() ? VeskEvent::EventManager::Instance() : nullptr);
    if (!bus) return;
    eng::Ref<eng::Component> self = panel;
    auto handler = VeskEvent::EventHandler::From(
        panel, &kLanguageKey,
        [self](const void*, const VeskEvent::Event&) {
            // The handler holds a Ref, so a panel destroyed in the meantime is skipped.
            if (eng::Component* c = self.get()) ApplyPanelTexts(c->gameObject());
        },
        panel->id());
    if (on) bus->Register(UConst::Event_LanguageChanage, handler);
    else bus->UnRegister(UConst::Event_LanguageChanage, handler);
}
