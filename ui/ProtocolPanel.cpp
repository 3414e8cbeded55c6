/*
 * Asks for agreement to the two legal documents and remembers a yes in the preferences. Init
 * completes the document addresses, ShowProtocol decides whether to ask and keeps the caller's
 * callback, and OnAgree stores the answer before running it. The link buttons and the settings
 * panel share the same Open methods, which hand a document and its web address to PolicyPanel.
 */
#include "ui/ProtocolPanel.h"

#include "channels/ChannelProfile.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "ui/GamePanelUtil.h"
#include "ui/PolicyPanel.h"

namespace {
// A button not assigned in the scene is skipped.
void Wire(const eng::Ref<eng::Button>& b, eng::Delegate<void()> d) {
    if (eng::Button* btn = b.get()) btn->onClick.AddListener(d);
}
// An address set in the scene wins; only an empty one is taken from the settings.
void Fill(std::string& url, const char* key) {
    if (url.empty()) url = UrlConfig::Get(key);
}
}  // namespace

// The addresses are completed before the base set-up, and the Open methods depend on them.
void ProtocolPanel::Init() {
    Fill(yinSiUrl, UrlConfig::PrivacyUrl);
    Fill(yongHuUrl, UrlConfig::UserAgreementUrl);
    Fill(yinSiUrl4399, UrlConfig::PrivacyUrl_4399);
    Fill(chldrenUrl, UrlConfig::ChildrenPrivacyUrl);
    BasePanelUI::Init();
}

void ProtocolPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    Wire(agreeButton, D::Make<&ProtocolPanel::OnAgree>(this));
    Wire(rejectButton, D::Make<&ProtocolPanel::OnReject>(this));
    Wire(yinSiButton, D::Make<&ProtocolPanel::OnYinSi>(this));
    Wire(yongHuButton, D::Make<&ProtocolPanel::OnYongHu>(this));
}

// False means that nothing was shown and `cb` was not run, so the caller has to go on by itself.
// The callback is kept in either case and replaces an earlier one.
bool ProtocolPanel::ShowProtocol(Callback cb) {
    agreeCallback = std::move(cb);
    if (!ChannelProfile::Current().protocolPrompt) return false;
    if (eng::Prefs::GetInt(KEY_IS_SHOW, 0) != 0) return false;
    BasePanelUI::Show();
    SetAsLast();
    return true;
}

void ProtocolPanel::OnAgree() {
    gamepanels::PlayClick();
    // Stored before the callback runs, so the answer is already recorded whatever the callback
    // starts.
    eng::Prefs::SetInt(KEY_IS_SHOW, 1);
    // Moved out and cleared first, so a second press cannot run it again and the callback may set
    // a new one. The explicit null is needed because a moved-from std::function has an unspecified
    // value.
    Callback cb = std::move(agreeCallback);
    agreeCallback = nullptr;
    if (cb) cb();
    Hide();
}

// Nothing is stored on refusal, so the next ShowProtocol asks again.
void ProtocolPanel::OnReject() {
    gamepanels::PlayClick();
    if (eng::Services::Get().platform == eng::RuntimePlatform::Android) eng::W().RequestQuit(0);
}

void ProtocolPanel::OnYinSi() {
    gamepanels::PlayClick();
    // The channel names which privacy address to use; with any other value the press just plays
    // the click.
    const std::string& privacy = ChannelProfile::Current().protocolPrivacy;
    if (privacy == "document") OpenYinSi();
    else if (privacy == "document4399") OpenYinSi4399();
}

void ProtocolPanel::OnYongHu() {
    gamepanels::PlayClick();
    OpenYongHu();
}

void ProtocolPanel::OpenYinSi() { PolicyPanel::Open(PolicyPanel::Document::Privacy, yinSiUrl); }
// Same document as OpenYinSi; just the web address differs.
void ProtocolPanel::OpenYinSi4399() { PolicyPanel::Open(PolicyPanel::Document::Privacy, yinSiUrl4399); }
void ProtocolPanel::OpenYongHu() { PolicyPanel::Open(PolicyPanel::Document::UserAgreement, yongHuUrl); }

TARVO_REGISTER(RegisterProtocolPanel) {
    // The agree callback is not a registered field, since each ShowProtocol call supplies it.
    eng::TypeBuilder<ProtocolPanel>("ProtocolPanel")
        .Base<BasePanelUI>()
        .Doc("The one-time agreement to the privacy policy and user agreement on the channels that ask for it.")
        .Field("agreeButton", &ProtocolPanel::agreeButton)
        .Field("rejectButton", &ProtocolPanel::rejectButton)
        .Field("yinSiButton", &ProtocolPanel::yinSiButton)
        .Field("yongHuButton", &ProtocolPanel::yongHuButton)
        .Field("yinSiUrl", &ProtocolPanel::yinSiUrl)
        .Field("yongHuUrl", &ProtocolPanel::yongHuUrl)
        .Field("yinSiUrl4399", &ProtocolPanel::yinSiUrl4399)
        .Field("chldrenUrl", &ProtocolPanel::chldrenUrl)
        .Method<&ProtocolPanel::OpenYinSi>("OpenYinSi")
        .Method<&ProtocolPanel::OpenYinSi4399>("OpenYinSi4399")
        .Method<&ProtocolPanel::OpenYongHu>("OpenYongHu");
}
