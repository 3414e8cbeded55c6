#include "channels/RefusalBox.h"

#include "engine/core/Log.h"
#include "ui/MessageBoxUI.h"
#include "ui/UIManager.h"

void ShowRefusalBox(const std::string& tip, std::function<void()> onOk) {
    UIManager* ui = UIManager::Current();
    if (!ui) {
        eng::Log::Error("anti-addiction refusal without a UI manager: the game quits");
        if (onOk) onOk();
        return;
    }
    ui->ShowOneBtnBox("\n\n防沉迷认证失败\n无法进入游戏\n\n" + tip, "确定", std::move(onOk));
    // Over the panels that opened before it (the protocol prompt of a first start, say).
    if (MessageBoxUI* box = ui->messageBoxUI.get()) box->SetAsLast();
}
