#pragma once
// The agreement asked once before play on the channels that require it: agree (remembered for good)
// or refuse (the application quits on Android; elsewhere the question stays). Its two links show the
// privacy policy and the user agreement.
#include <functional>
#include <string>

#include "ui/BasePanelUI.h"

class ProtocolPanel : public BasePanelUI {
public:
    using Callback = std::function<void()>;
    static constexpr const char* KEY_IS_SHOW = "is_show_protocol";

    eng::Ref<eng::Button> agreeButton, rejectButton, yinSiButton, yongHuButton;
    // Web versions of the documents; empty in the scene means the address of the settings.
    std::string yinSiUrl, yongHuUrl, yinSiUrl4399, chldrenUrl;
    Callback agreeCallback;

    void Init() override;
    void BtnEvent() override;
    // Shows the question when the channel asks for it and the player has not agreed yet; true then.
    // `cb` runs once the player agrees.
    bool ShowProtocol(Callback cb);
    // Refusing is the only way out besides agreeing.
    bool OnBack() override { return true; }

    void OnAgree();
    void OnReject();
    void OnYinSi();
    void OnYongHu();
    void OpenYinSi();
    void OpenYinSi4399();
    void OpenYongHu();
};
