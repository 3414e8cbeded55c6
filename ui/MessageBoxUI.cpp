/*
 * Opens the message box in two steps: an inherited fill call takes the texts and callbacks, then
 * BasePanelUI::Show() shows the panel.
 */
#include "ui/MessageBoxUI.h"

#include "engine/reflect/Register.h"

void MessageBoxUI::ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText) {
    // Filled before showing, so the box never opens with the previous message or callback.
    FillOneBtn(content, std::move(callBack), _okText);
    BasePanelUI::Show();
}

void MessageBoxUI::ShowMessageTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                                     BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack) {
    FillTwoBtn(content, ok, cancel, std::move(_okCallBack), std::move(_cancelCallBack));
    BasePanelUI::Show();
}

TARVO_REGISTER(RegisterMessageBoxUI) {
    eng::TypeBuilder<MessageBoxUI>("MessageBoxUI")
        .Base<DialogPanel>()
        .Doc("The shared message box: a message, an OK and an optional cancel button; calls back, then hides.");
}
