#pragma once
// A second dialog of the message box's shape, owned by the game controller. Unlike the message box it
// is shown through the virtual Show(), and a button first hides it and then runs its callback.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class TwoBtnPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> contentText;
    eng::Ref<eng::Button> okButton;
    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Button> cancelButton;
    eng::Ref<eng::Text> cancelText;
    BtnEventCallBack OKCallBack;
    BtnEventCallBack CancelCallBack;

    void ShowOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& _okText = "");
    void ShowTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                    BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack);
    void BtnEvent() override;
    void OnOKBtnClick();
    void OnCancelBtnClick();
    void OnRealse() override;
};
