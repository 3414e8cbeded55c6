/*
 * Starts the service wrappers and routes the game's ad requests to one of them. InitSdk activates
 * the objects of the wanted wrappers, and later requests reach only active ones, so initialisation
 * has to come first. Where several switches are on, Admob goes before TopOn and TopOn before
 * tapAdn. A rewarded request can also go to the thank-you panel once enough videos have paid out;
 * panel showings and granted rewards are noted with their time in lists that the run report reads.
 */
#include "ads/SDKManagerV2.h"

#include <memory>

#include "ads/OtherAdSDKs.h"
#include "ads/UmengSDK.h"
#include "channels/ChannelProfile.h"
#include "channels/HykbSDK.h"
#include "channels/VeskTapSDK.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "shell/Main.h"
#include "ui/ThanksUI.h"
#include "ui/UIManager.h"

using eng::Log;

namespace {
// Switches the wrapper's object on and returns the wrapper, so the caller can initialise it in the
// same statement. An unset reference gives null and the service is skipped. Live() accepts the
// wrapper from then on.
template <class T>
T* Activate(const eng::Ref<T>& r) {
    T* t = r.get();
    if (t) t->gameObject()->SetActive(true);
    return t;
}
// A wrapper the manager may use: one that initialisation activated (before it, or offline, none is).
template <class T>
T* Live(const eng::Ref<T>& r) {
    T* t = r.get();
    return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
}
// The world is checked first because the search needs one. The search covers a Main that is in the
// scene but not yet registered as the instance.
Main* TheMain() {
    if (!eng::World::Exists()) return nullptr;
    return Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
}
}  // namespace

void SDKManagerV2::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

void SDKManagerV2::NoteAdShown(const std::string& kind) { shownAds.push_back({kind, eng::W().time()}); }
void SDKManagerV2::NoteRewardGranted(const std::string& kind) { grantedRewards.push_back({kind, eng::W().time()}); }

// Loaded on first use and then kept. Defaults from a failed load are kept as well, so the file is
// not read again and its errors are logged once.
const SDKDataV2& SDKManagerV2::SdkData() {
    if (!sdkData) sdkData = SDKDataV2::Load();
    return *sdkData;
}

// Game logic is called after the services were started, so it can already use them. With Main's
// sdkCallGameLigic set, the call is not made from here.
void SDKManagerV2::InitSDKManager() {
    InitSdk();
    Main* main = TheMain();
    if (main && !main->sdkCallGameLigic) main->CallGameLogicCB();
}

void SDKManagerV2::InitSdk() {
    Log::Info("初始化 sdk manager v2");
    if (TopOn)
        if (TopOnSDK* t = Activate(topOnSDK)) t->InitTopOn();
    if (Umeng)
        if (UmengSDK* u = Activate(umengSDK)) u->InitUmeng();
    // A channel's own services run on that channel whatever the scene's switches say.
    Main* main = TheMain();
    // Without a Main the profile of channel None is used, and the switches are combined with that.
    const ChannelProfile& channel = ChannelProfile::Of(main ? main->channelType : EChannelType::None);
    if (HYKB || channel.HasService("HYKB"))
        if (HykbSDK* h = Activate(hykbSDK)) h->InitSDK();
    if (Game4399) {
        Log::Info("call init 4399  0");
        if (Game4399SDK* g = Activate(game4399SDK)) g->InitSDK();
    }
    if (TapTap || channel.HasService("TapTap"))
        if (VeskTapSDK* t = Activate(tapSDK)) t->InitTap();
    // No init method is called for this one; activation alone makes Live() accept it.
    if (Admob) Activate(admobSDK);
    if (tapAdn)
        if (TapAdn* t = Activate(tapAdnSDK)) t->InitId();
}

// The switches choose the network, not the wrapper's state: with Admob on but its wrapper
// inactive, nothing is loaded and TopOn is not tried.
void SDKManagerV2::LoadRewardVideo() {
    if (Admob) {
        if (AdmobSDK* a = Live(admobSDK)) a->LoadRewardVideo();
    } else if (TopOn) {
        if (TopOnSDK* t = Live(topOnSDK)) t->LoadRewardVideo();
    } else if (tapAdn) {
        if (TapAdn* t = Live(tapAdnSDK)) t->LoadRewardVideo();
    }
}

// The answer follows the routing of ShowRewardVideo: with Admob on, the request would go to a
// wrapper that shows nothing, so a loaded TopOn video does not count. With only tapAdn on, the
// answer is no as well.
bool SDKManagerV2::RewardVideoIsReady() {
    if (Admob) return false;
    if (TopOn)
        if (TopOnSDK* t = Live(topOnSDK); t && t->rewardVideo.get()) return t->rewardVideo->IsReady();
    return false;
}

// Null when there is no UI manager, no panel assigned, or a panel of another type; ShowRewardVideo
// then falls back to a video.
ThanksUI* SDKManagerV2::Thanks() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return ui ? dynamic_cast<ThanksUI*>(ui->thanksUI.get()) : nullptr;
}

// Every paid-out video raises curShowAdCount by one, and the panel takes over when the count
// reaches thankShowAdCount. With a threshold of 3, three videos take it from 0 to 3; the next
// request finds 3 >= 3, opens the panel and resets to 0. Passing notUseThanks forces a video
// without resetting the count, and that video still counts when it pays out.
void SDKManagerV2::ShowRewardVideo(RewardVideoCallBack callback, bool notUseThanks) {
    Log::Info("curShowAdCount : " + std::to_string(curShowAdCount) + "  thankShowAdCount : " + std::to_string(thankShowAdCount));
    if (!notUseThanks && useThanks && curShowAdCount >= thankShowAdCount) {
        if (ThanksUI* thanks = Thanks()) {
            // The reset happens when the panel opens, not when it pays out, so a new round of
            // videos begins even if the reward is never granted.
            curShowAdCount = 0;
            Log::Info("reset curShowAdCount : " + std::to_string(curShowAdCount) + "  thankShowAdCount : " +
                      std::to_string(thankShowAdCount));
            NoteAdShown("thanks");
            // The caller's own callback: a reward through the panel does not count towards the next one.
            thanks->Show([this, cb = std::move(callback)] {
                NoteRewardGranted("thanks");
                if (cb) cb();
            });
            // Leaving here is required: callback was moved into the panel's closure and is no
            // longer usable below. If no panel was found, it has not been moved and the video path
            // can take it.
            return;
        }
        Log::Error("SDKManagerV2: the UI manager has no thank-you panel; a video is asked for instead");
    }
    // Runs the caller's callback, then counts the paid-out video; once, whatever the network sends.
    auto granted = std::make_shared<bool>(false);
    // The flag sits behind a shared_ptr so that copies of this callback share it; a bool captured
    // by value would be separate in each copy and allow one reward per copy.
    RewardVideoCallBack wrapped = [this, granted, cb = std::move(callback)] {
        if (*granted) return;
        *granted = true;
        NoteRewardGranted("video");
        if (cb) cb();
        // Counted after the caller's callback, so a request made from inside that callback still
        // sees the old count.
        ++curShowAdCount;
    };
    // If the chosen wrapper is not live, the callback is dropped without running, so callers must
    // not depend on hearing back.
    if (Admob) {
        if (AdmobSDK* a = Live(admobSDK)) a->ShowRewardVideo(std::move(wrapped));
    } else if (TopOn) {
        if (TopOnSDK* t = Live(topOnSDK)) t->ShowRewardVideo(std::move(wrapped));
    } else if (tapAdn) {
        if (TapAdn* t = Live(tapAdnSDK)) t->ShowRewardVideoAd(std::move(wrapped));
    }
}

void SDKManagerV2::LoadInterAd() {
    Log::Info("load inter ad");
    if (Admob) return;
    if (TopOn) {
        if (TopOnSDK* t = Live(topOnSDK)) t->LoadInter();
    } else if (tapAdn) {
        if (TapAdn* t = Live(tapAdnSDK)) t->LoadInterstitialAd();
    }
}

// Only TopOn is asked, and only with Admob off. Nothing is added to shownAds at this point.
void SDKManagerV2::ShowInterAd() {
    if (Admob) return;
    if (TopOn)
        if (TopOnSDK* t = Live(topOnSDK)) t->ShowInter();
}

// A free function that needs no manager instance, so the older SDKManager can call it too. Without
// a Main it does nothing.
void CallKBFcmOfOtherTitles() {
    Main* main = TheMain();
    if (main && main->gameType != EGameType::Title16 && main->gameType != EGameType::Title17) main->CallKBFcm();
}

void SDKManagerV2::CallKBFcm() { CallKBFcmOfOtherTitles(); }

// Gives null when there is no manager, when Umeng is off, or when its wrapper is not active, so
// callers have to check before logging an event.
UmengSDK* SDKManagerV2::Analytics() {
    SDKManagerV2* m = HasInstance() ? Instance() : nullptr;
    return m && m->Umeng ? Live(m->umengSDK) : nullptr;
}

void SDKManagerV2::SetParent(eng::GameObject* obj) {
    if (obj) obj->transform()->SetParent(transform(), true);
}

// The registered names are separate strings: renaming a C++ member leaves its name here unchanged
// until the string is edited too.
TARVO_REGISTER(RegisterSDKManagerV2) {
    eng::TypeBuilder<SDKManagerV2>("SDKManagerV2")
        .Order(-500)
        .Doc("Advertising and analytics services: rewarded videos, interstitials and the SDK wrappers.")
        .Field("useThanks", &SDKManagerV2::useThanks)
        .Field("thankShowAdCount", &SDKManagerV2::thankShowAdCount)
        .Field("topOnSDK", &SDKManagerV2::topOnSDK)
        .Field("hykbSDK", &SDKManagerV2::hykbSDK)
        .Field("tapSDK", &SDKManagerV2::tapSDK)
        .Field("admobSDK", &SDKManagerV2::admobSDK)
        .Field("tapAdnSDK", &SDKManagerV2::tapAdnSDK)
        .Field("game4399SDK", &SDKManagerV2::game4399SDK)
        .Field("umengSDK", &SDKManagerV2::umengSDK)
        .Field("Admob", &SDKManagerV2::Admob)
        .Field("Umeng", &SDKManagerV2::Umeng)
        .Field("HYKB", &SDKManagerV2::HYKB)
        .Field("TapTap", &SDKManagerV2::TapTap)
        .Field("TopOn", &SDKManagerV2::TopOn)
        .Field("tapAdn", &SDKManagerV2::tapAdn)
        .Field("Game4399", &SDKManagerV2::Game4399)
        .Method<&SDKManagerV2::LoadRewardVideo>("LoadRewardVideo")
        .Method<&SDKManagerV2::LoadInterAd>("LoadInterAd")
        .Method<&SDKManagerV2::ShowInterAd>("ShowInterAd")
        .Method<&SDKManagerV2::AddRewardVideoCount>("AddRewardVideoCount")
        .Method<&SDKManagerV2::CallKBFcm>("CallKBFcm");
}
