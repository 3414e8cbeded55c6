#pragma once
// A message box with one button.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BasePanelUI.h"

class MessageBoxUI : public BasePanelUI {
public:
    eng::Ref<eng::Text> contentText;
    eng::Ref<eng::Text> btnText;
    eng::Ref<eng::Button> okBtn;

    void ShowOneBtn(const std::string& text, const std::string& button, std::function<void()> onPress);
    void OnOk();

private:
    std::function<void()> onPress_;
};
