/*
 * Shows a message with one or two buttons by handing the content and callbacks to the fill methods
 * of DialogPanel and then calling Show.
 */
#include "ui/TwoBtnPanel.h"

#include "engine/reflect/Register.h"

void TwoBtnPanel::ShowOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText) {
    // Filling comes first, so the dialog never appears with the previous message or callbacks.
    FillOneBtn(content, std::move(callBack), _okText);
    Show();
}

void TwoBtnPanel::ShowTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                             BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack) {
    FillTwoBtn(content, ok, cancel, std::move(_okCallBack), std::move(_cancelCallBack));
    Show();
}

TARVO_REGISTER(RegisterTwoBtnPanel) {
    eng::TypeBuilder<TwoBtnPanel>("TwoBtnPanel")
        .Base<DialogPanel>()
        .Doc("A second dialog: a message, an OK and an optional cancel button; hides before calling back.");
}
