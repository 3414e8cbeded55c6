#pragma once
// The shared message box (owned by UIManager): a message with an OK button and an optional cancel
// button. A button runs its callback first and then hides the box. Showing it while it is open
// replaces the text and the callbacks; there is no queue of boxes.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class MessageBoxUI : public BasePanelUI {
public:
    eng::Ref<eng::Text> contentText;
    eng::Ref<eng::Button> okButton;
    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Button> cancelButton;  // its object is hidden for one-button boxes
    eng::Ref<eng::Text> cancelText;
    BtnEventCallBack OKCallBack;
    BtnEventCallBack CancelCallBack;

    // Labels keep their last text when given empty. The one-button form leaves CancelCallBack alone.
    void ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText = "");
    void ShowMessageTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                           BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack);
    void BtnEvent() override;
    void OnOKBtnClick();
    void OnCancelBtnClick();
    void OnRealse() override;
};
