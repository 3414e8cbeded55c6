#pragma once
// Small helpers the dialogs share.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace panel {
// Sets a label's text; an empty text keeps the label as it is.
inline void SetLabel(const eng::Ref<eng::Text>& label, const std::string& s) {
    if (eng::Text* t = label.get(); t && !s.empty()) t->text = s;
}
inline void SetButtonShown(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
}  // namespace panel
