/*
 * Holds start-up behind the privacy question where one is needed, then creates a child object for
 * each network that is switched on. InitSDKManager is the entry: it runs InitSdk directly, or
 * shows the prompt and lets the agree callback run it. The ad calls that follow take entries from
 * two round-robin queues and mostly write log lines; no ad is shown from here.
 */
#include "ads/SDKManager.h"

#include <algorithm>

#include "ads/SDKManagerV2.h"
#include "channels/ChannelProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "shell/Main.h"
#include "ui/GamePanelUtil.h"
#include "ui/PrivacyUI.h"

using eng::Log;

void SDKManager::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

const SDKData& SDKManager::SdkData() { return sdkData; }  // no part of the game reads its ids

// Consent is skipped if the channel is exempt, if the title is exempt on that channel, or if
// agreement is already stored. Last, without a privacyUI the answer is no, so start-up does not
// wait for a prompt that does not exist. Without a Main, channel and title both count as None.
bool SDKManager::NeedsConsent() const {
    Main* m = eng::World::Exists() ? (Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) : nullptr;
    const ChannelProfile& ch = ChannelProfile::Of(m ? m->channelType : EChannelType::None);
    const int title = int(m ? m->gameType : EGameType::None);
    if (ch.consentFree) return false;
    if (std::find(ch.consentFreeTitles.begin(), ch.consentFreeTitles.end(), title) != ch.consentFreeTitles.end()) return false;
    if (eng::Prefs::GetInt(KEY_SHOW_PRIVACY, 0) > 0) return false;
    return privacyUI.get() != nullptr;
}

void SDKManager::InitSDKManager() {
    if (!NeedsConsent()) {
        InitSdk();
        return;
    }
    // The field is declared as a general panel, so its real type is checked here. A panel of
    // another kind stops start-up with an error: InitSdk must not run while consent is needed and
    // unanswered.
    auto* prompt = dynamic_cast<PrivacyUI*>(privacyUI.get());
    if (!prompt) {
        Log::Error("SDKManager: privacyUI is not a consent question");
        return;
    }
    prompt->ShowPrivacyUI(gamepanels::Loc("ui_agree", "同意"), gamepanels::Loc("ui_refuse", "拒绝"),
                          [this] {
                          // Once 1 is stored, NeedsConsent finds a value above 0 and the question
                          // is not asked again. The refusal callback stores nothing.
                          eng::Prefs::SetInt(KEY_SHOW_PRIVACY, 1);
                          InitSdk();
                      },
                      [] {
                          // A refusal asks the game to quit on Android only; on other platforms it
                          // carries on without InitSdk having run.
                          if (eng::Services::Get().platform == eng::RuntimePlatform::Android) eng::W().RequestQuit(0);
                      });
}

void SDKManager::InitSdk() {
    struct Child {
        bool on;
        const char* name;
    };
    const Child children[] = {{Game4399, "Game4399"}, {TopOn, "TopOnSDK"}, {Admob, "AdmobSDK"}, {EngineAds, "EngineAdsSDK"},
                              {Gad, "GdtSDK"},        {Umeng, "UMengSDK"}, {TT, "TTSDK"}};
    // The objects are created in table order and get a name and a parent, but no component here.
    for (const Child& c : children) {
        if (!c.on) continue;
        eng::GameObject* go = eng::W().CreateObject(c.name);
        go->transform()->SetParent(transform(), false);
        // Wrapping the name in a string_view compares the text; comparing two const char* would
        // compare addresses.
        if (std::string_view(c.name) == "AdmobSDK") Log::Info(std::string("admobtest") + (AdmobTest ? "True" : "False"));
        if (std::string_view(c.name) == "UMengSDK") Log::Info("init umeng");
    }
    Log::Info("sdk manager init finish");
}

// The index belongs to the caller and names the entry to return next; it wraps on the following
// call, not at once. With two entries and index 0, the calls return entry 0 (index 1), entry 1
// (index 2), then reset 2 to 0 and return entry 0 again. The same test catches a negative index or
// a queue that has become shorter.
EADType SDKManager::Next(const std::vector<EADType>& queue, int& index) {
    if (queue.empty()) return EADType::None;
    if (index < 0 || index >= int(queue.size())) index = 0;
    return queue[size_t(index++)];
}

// Asking moves the queue on, so call this once per ad and keep the result.
EADType SDKManager::GetNextRewardVideoType() { return Next(rewardVideoQueue, curRewardVideoIndex); }
EADType SDKManager::GetNextInterType() { return Next(interQueue, curInterIndex); }

bool SDKManager::IsRewardVideoReady() const {
    // The network after the current one would be asked; none of them is wired, and the answer is yes.
    return true;
}

void SDKManager::LoadRewardVideo() {
    if (TopOn) Log::Info("sdk manager load top on sdk rewardVideo");
}

void SDKManager::ShowRewardVideo(RewardVideoCallBack callback) {
    rewardVideoCallBack = std::move(callback);
    if (GetNextRewardVideoType() == EADType::TopOn) Log::Info("sdk manager show top on sdk rewardVideo");
}

void SDKManager::LoadInterAd() { Log::Info("load inter ad"); }

// Each call uses up one queue entry, and only AU4399 has an effect: it flips the flag, so a queue
// holding just that entry alternates between true and false.
void SDKManager::ShowInterAd() {
    if (GetNextInterType() == EADType::AU4399) interFullScreen = !interFullScreen;
}

// The function is shared with SDKManagerV2, which keeps the list of exempt titles in one place.
void SDKManager::CallKBFcm() { CallKBFcmOfOtherTitles(); }

void SDKManager::SetParent(eng::GameObject* obj) {
    if (obj) obj->transform()->SetParent(transform(), true);
}

TARVO_REGISTER(RegisterSDKManager) {
    eng::TypeBuilder<SDKManager>("SDKManager")
        .Doc("The older ad manager: round-robin network queues and the privacy consent gate.")
        .Field("privacyUI", &SDKManager::privacyUI)
        .Field("Admob", &SDKManager::Admob)
        .Field("AdmobTest", &SDKManager::AdmobTest)
        .Field("Gad", &SDKManager::Gad)
        .Field("Umeng", &SDKManager::Umeng)
        .Field("TT", &SDKManager::TT)
        .Field("TopOn", &SDKManager::TopOn)
        .Field("Game4399", &SDKManager::Game4399)
        .Field("EngineAds", &SDKManager::EngineAds)
        .Field("rewardVideoQueue", &SDKManager::rewardVideoQueue)
        .Field("interQueue", &SDKManager::interQueue);
}
