/*
 * Starts the channel's login: InitTap takes over the client settings, activates the tapFcm object
 * and then either follows the automatic path or shows the login panel. DoExitGame puts up a
 * refusal box whose button asks the world to quit. The block at the end makes the three types
 * known to the engine's reflection by name.
 */
#include "channels/VeskTapSDK.h"

#include "ads/SDKManagerV2.h"
#include "channels/RefusalBox.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

using eng::Log;

// The callback captures nothing, so it does not depend on this component still existing when the
// button is pressed.
void TapFcm::DoExitGame(const std::string& tip) {
    ShowRefusalBox(tip, [] { eng::W().RequestQuit(0); });
}

void VeskTapSDK::Awake() { SetInstance(this); }

// Without an SDKManagerV2 instance the three settings keep the values they had.
void VeskTapSDK::InitId() {
    SDKManagerV2* sdk = SDKManagerV2::HasInstance() ? SDKManagerV2::Instance() : nullptr;
    if (!sdk) return;
    const SDKDataV2& d = sdk->SdkData();
    clientId = d.tapClientId;
    clientToken = d.tapClientToken;
    serverUrl = d.tapServerUrl;
}

void VeskTapSDK::InitTap() {
    InitId();
    InitId();
    if (TapFcm* f = tapFcm.get()) f->gameObject()->SetActive(true);
    if (autoLogin) {
        CheckLogin();
        return;
    }
    // A missing UI manager and an unset panel both leave p null and end in the same log line.
    UIManager* ui = UIManager::Current();
    if (BasePanelUI* p = ui ? ui->tapLoginPanel.get() : nullptr) p->Show();
    else Log::Error("VeskTapSDK: the UI manager has no tapLoginPanel");
}

void TapLoginUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = tapLoginBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&TapLoginUI::OnTapLoginBtnClick>(this));
}

void TapLoginUI::OnTapLoginBtnClick() { Log::Info("tap login btn click"); }

TARVO_REGISTER(RegisterTapShell) {
    eng::TypeBuilder<TapFcm>("TapFcm")
        .Doc("The TapTap anti-addiction hook; its operations do nothing here.")
        .Field("clientId", &TapFcm::clientId)
        .Field("tapLogin", &TapFcm::tapLogin)
        .Field("tapUser", &TapFcm::tapUser)
        .Field("uId", &TapFcm::uId);
    eng::TypeBuilder<VeskTapSDK>("VeskTapSDK")
        .Doc("TapTap login shell: without autoLogin InitTap shows the UI manager's tapLoginPanel.")
        .Field("autoLogin", &VeskTapSDK::autoLogin)
        .Field("tapFcm", &VeskTapSDK::tapFcm)
        .Method<&VeskTapSDK::InitTap>("InitTap")
        .Method<&VeskTapSDK::Login>("Login")
        .Method<&VeskTapSDK::Logout>("Logout");
    eng::TypeBuilder<TapLoginUI>("TapLoginUI")
        .Base<BasePanelUI>()
        .Doc("The TapTap login panel; its button only logs.")
        .Field("tapLoginBtn", &TapLoginUI::tapLoginBtn);
}
