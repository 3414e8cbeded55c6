#pragma once
// Owner of the root canvas and the shared boxes.
#include <functional>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "ui/MessageBoxUI.h"

class UIManager : public Singleton<UIManager> {
public:
    eng::Ref<MessageBoxUI> messageBoxUI;
    eng::Ref<eng::GameObject> rootCanvas;

    void Awake() override;
    void ShowOneBtnBox(const std::string& text, const std::string& button, std::function<void()> onPress);
    // Names of the panels now shown, in scene order.
    static std::vector<std::string> ShownPanels();
};
