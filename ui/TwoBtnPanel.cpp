#include "ui/TwoBtnPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PanelWidgets.h"
#include "ui/UISound.h"

using panel::SetButtonShown;
using panel::SetLabel;

void TwoBtnPanel::ShowOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText) {
    OKCallBack = std::move(callBack);
    if (eng::Text* t = contentText.get()) t->text = content;
    SetButtonShown(cancelButton, false);
    SetLabel(okText, _okText);
    Show();
}

void TwoBtnPanel::ShowTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                             BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack) {
    OKCallBack = std::move(_okCallBack);
    CancelCallBack = std::move(_cancelCallBack);
    SetButtonShown(cancelButton, true);
    if (eng::Text* t = contentText.get()) t->text = content;
    SetLabel(okText, ok);
    SetLabel(cancelText, cancel);
    Show();
}

void TwoBtnPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = okButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&TwoBtnPanel::OnOKBtnClick>(this));
    if (eng::Button* b = cancelButton.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&TwoBtnPanel::OnCancelBtnClick>(this));
}

void TwoBtnPanel::OnOKBtnClick() {
    PlayUIButtonClick();
    BtnEventCallBack cb = OKCallBack;
    Hide();
    if (cb) cb();
}

void TwoBtnPanel::OnCancelBtnClick() {
    PlayUIButtonClick();
    BtnEventCallBack cb = CancelCallBack;
    Hide();
    if (cb) cb();
}

void TwoBtnPanel::OnRealse() {
    BasePanelUI::OnRealse();
    OKCallBack = nullptr;
    CancelCallBack = nullptr;
}

TARVO_REGISTER(RegisterTwoBtnPanel) {
    eng::TypeBuilder<TwoBtnPanel>("TwoBtnPanel")
        .Base<BasePanelUI>()
        .Doc("A second dialog: a message, an OK and an optional cancel button; hides before calling back.")
        .Field("contentText", &TwoBtnPanel::contentText)
        .Field("okButton", &TwoBtnPanel::okButton)
        .Field("okText", &TwoBtnPanel::okText)
        .Field("cancelButton", &TwoBtnPanel::cancelButton)
        .Field("cancelText", &TwoBtnPanel::cancelText)
        .Method<&TwoBtnPanel::OnOKBtnClick>("OnOKBtnClick")
        .Method<&TwoBtnPanel::OnCancelBtnClick>("OnCancelBtnClick");
}
