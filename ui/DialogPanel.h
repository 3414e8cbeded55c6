#pragma once
// The shape both dialogs share: a message, an OK button and an optional cancel button with their
// callbacks. The message box and the second dialog differ only in how they show and in whether a
// button hides the dialog before or after its callback.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class DialogPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> contentText;
    eng::Ref<eng::Button> okButton;
    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Button> cancelButton;  // its object is hidden for one-button dialogs
    eng::Ref<eng::Text> cancelText;
    BtnEventCallBack OKCallBack;
    BtnEventCallBack CancelCallBack;

    void BtnEvent() override;
    void OnOKBtnClick();
    void OnCancelBtnClick();
    void OnRealse() override;
    // Back does not answer a dialog: one of its buttons must.
    bool OnBack() override { return false; }

protected:
    // Sets the texts (labels keep their last text when given empty) and which buttons show. The
    // one-button form leaves CancelCallBack alone.
    void FillOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& ok);
    void FillTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                    BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack);
    // True: a button hides the dialog before its callback runs; false: after.
    virtual bool HideBeforeCallBack() const = 0;

private:
    void Answer(const BtnEventCallBack& cb);
};
