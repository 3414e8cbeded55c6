#pragma once
// The TapTap channel's login and anti-addiction shell. No login service runs in this build: the
// operations finish at once, and without automatic login the login panel shows (its button only logs).
#include <functional>
#include <string>

#include "foundation/Singleton.h"
#include "ui/BasePanelUI.h"

class TapFcm : public eng::Component {
public:
    std::string clientId;
    bool tapLogin = false, tapUser = false;
    std::string uId;

    void InitFCM(class VeskTapSDK* /*tap*/) {}
    void CallFcm(const std::string& /*uid*/, bool /*tUser*/) {}
    void Exit() {}
    // The blocking box, with `tip` under the refusal text; its button quits.
    void DoExitGame(const std::string& tip);
};

class VeskTapSDK : public Singleton<VeskTapSDK> {
public:
    bool autoLogin = false;
    std::string clientId, clientToken, serverUrl;
    std::string userName, characterId;  // not filled
    eng::Ref<TapFcm> tapFcm;

    void Awake() override;
    void InitTap();
    // Copy the client settings from the ad manager's settings record.
    void InitId();
    void InitSDK() { InitId(); }
    void CheckLogin() {}
    void Login() {}
    void Logout() {}
    void SubmitPayment(int /*amount*/) {}
    bool CheckPaymentLimit(int /*amount*/, const std::function<void()>& /*cb*/) { return true; }
};

class TapLoginUI : public BasePanelUI {
public:
    eng::Ref<eng::Button> tapLoginBtn;

    void BtnEvent() override;
    void OnTapLoginBtnClick();
};
