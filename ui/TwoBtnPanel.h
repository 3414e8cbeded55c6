#pragma once
// A second dialog of the message box's shape, owned by the game controller. Unlike the message box it
// is shown through the virtual Show(), and a button first hides it and then runs its callback.
#include <string>

#include "ui/DialogPanel.h"

class TwoBtnPanel : public DialogPanel {
public:
    void ShowOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText = "");
    void ShowTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                    BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack);

protected:
    bool HideBeforeCallBack() const override { return true; }
};
