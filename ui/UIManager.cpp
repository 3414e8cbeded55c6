#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"

void UIManager::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

void UIManager::ShowOneBtnBox(const std::string& text, const std::string& button, std::function<void()> onPress) {
    if (!messageBoxUI) {
        eng::Log::Error("UIManager: no message box in the scene");
        return;
    }
    messageBoxUI->ShowOneBtn(text, button, std::move(onPress));
}

std::vector<std::string> UIManager::ShownPanels() {
    std::vector<BasePanelUI*> panels;
    eng::W().FindObjectsOfType(panels);
    std::vector<std::string> names;
    for (auto* p : panels)
        if (p->IsShow()) names.push_back(p->gameObject()->name());
    return names;
}

TARVO_REGISTER(RegisterUIManager) {
    eng::TypeBuilder<UIManager>("UIManager")
        .Order(-900)
        .Doc("Owner of the root canvas and the shared boxes.")
        .Field("messageBoxUI", &UIManager::messageBoxUI)
        .Field("rootCanvas", &UIManager::rootCanvas);
}
