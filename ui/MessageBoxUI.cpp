#include "ui/MessageBoxUI.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PanelWidgets.h"
#include "ui/UISound.h"

using panel::SetButtonShown;
using panel::SetLabel;

void MessageBoxUI::ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText) {
    OKCallBack = std::move(callBack);
    if (eng::Text* t = contentText.get()) t->text = content;
    SetButtonShown(cancelButton, false);
    SetLabel(okText, _okText);
    BasePanelUI::Show();
}

void MessageBoxUI::ShowMessageTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                                     BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack) {
    OKCallBack = std::move(_okCallBack);
    CancelCallBack = std::move(_cancelCallBack);
    SetButtonShown(cancelButton, true);
    if (eng::Text* t = contentText.get()) t->text = content;
    SetLabel(okText, ok);
    SetLabel(cancelText, cancel);
    BasePanelUI::Show();
}

void MessageBoxUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = okButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&MessageBoxUI::OnOKBtnClick>(this));
    if (eng::Button* b = cancelButton.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&MessageBoxUI::OnCancelBtnClick>(this));
}

void MessageBoxUI::OnOKBtnClick() {
    PlayUIButtonClick();
    if (BtnEventCallBack cb = OKCallBack) cb();
    Hide();
}

void MessageBoxUI::OnCancelBtnClick() {
    PlayUIButtonClick();
    if (BtnEventCallBack cb = CancelCallBack) cb();
    Hide();
}

void MessageBoxUI::OnRealse() {
    BasePanelUI::OnRealse();
    OKCallBack = nullptr;
    CancelCallBack = nullptr;
}

TARVO_REGISTER(RegisterMessageBoxUI) {
    eng::TypeBuilder<MessageBoxUI>("MessageBoxUI")
        .Base<BasePanelUI>()
        .Doc("The shared message box: a message, an OK and an optional cancel button.")
        .Field("contentText", &MessageBoxUI::contentText)
        .Field("okButton", &MessageBoxUI::okButton)
        .Field("okText", &MessageBoxUI::okText)
        .Field("cancelButton", &MessageBoxUI::cancelButton)
        .Field("cancelText", &MessageBoxUI::cancelText)
        .Method<&MessageBoxUI::OnOKBtnClick>("OnOKBtnClick")
        .Method<&MessageBoxUI::OnCancelBtnClick>("OnCancelBtnClick");
}
