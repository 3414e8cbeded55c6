#pragma once
// The shared message box (owned by UIManager): a message with an OK button and an optional cancel
// button. A button runs its callback first and then hides the box. Showing it while it is open
// replaces the text and the callbacks; there is no queue of boxes.
#include <string>

#include "ui/DialogPanel.h"

class MessageBoxUI : public DialogPanel {
public:
    void ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText = "");
    void ShowMessageTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                           BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack);

protected:
    bool HideBeforeCallBack() const override { return false; }
};
