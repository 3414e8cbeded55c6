#include "ui/MessageBoxUI.h"

#include "engine/reflect/Register.h"

void MessageBoxUI::ShowOneBtn(const std::string& text, const std::string& button, std::function<void()> onPress) {
    if (contentText) contentText->text = text;
    if (btnText) btnText->text = button;
    onPress_ = std::move(onPress);
    if (okBtn) {
        okBtn->onClick.RemoveAllListeners();
        okBtn->onClick.AddListener(eng::Delegate<void()>::Make<&MessageBoxUI::OnOk>(this));
    }
    Show();
}

void MessageBoxUI::OnOk() {
    auto cb = onPress_;
    Hide();
    if (cb) cb();
}

TARVO_REGISTER(RegisterMessageBoxUI) {
    eng::TypeBuilder<MessageBoxUI>("MessageBoxUI")
        .Base<BasePanelUI>()
        .Doc("A message box with one button.")
        .Field("contentText", &MessageBoxUI::contentText)
        .Field("btnText", &MessageBoxUI::btnText)
        .Field("okBtn", &MessageBoxUI::okBtn)
        .Method<&MessageBoxUI::OnOk>("OnOk");
}
