/*
 * Passes the game's ad requests to the current AdNetwork and turns the network's events into logs,
 * run records and reward callbacks. InitTopOn copies the ids from the manager's settings and hands
 * them to the two placements, which have been subscribed since their Awake. Load and show calls go
 * from TopOnSDK through a placement to the network; the answers come back through OnAdEvent when
 * Update ticks the network. For a rewarded video, `isPlaying`, `isGetReward` and the kept callback
 * together decide at the close whether the reward is paid.
 */
#include "ads/TopOnSDK.h"

#include "ads/SDKManagerV2.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "foundation/Localization.h"
#include "shell/Main.h"
#include "ui/UIManager.h"

using eng::Log;

namespace {
std::string Describe(const AdEventInfo& info) {
    return "{\"placement\":\"" + info.placement + "\",\"format\":\"" + AdFormatName(info.format) + "\"}";
}
// Adds to the run's report only if a manager exists, so the placements also work without one.
void Record(const char* what) {
    if (SDKManagerV2* m = SDKManagerV2::HasInstance() ? SDKManagerV2::Instance() : nullptr) m->NoteAdShown(what);
}
}  // namespace

// ---------------------------------------------------------------- placements

void TopOnPlacement::Awake() { AdNetwork::Current().Subscribe(format_, this); }
// Undoes the subscription made in Awake, with the same format, so that the network does not call a
// destroyed component.
void TopOnPlacement::OnDestroy() { AdNetwork::Current().Unsubscribe(format_, this); }

// From here on events are matched against the new id; those for an ad requested under the earlier
// id are ignored by OnAdEvent.
void TopOnPlacement::Init(const std::string& pId, const std::string& sId) {
    placementId = pId;
    scenarioId = sId;
}

bool TopOnPlacement::AskReady(const std::string& logPrefix) {
    bool ready = AdNetwork::Current().IsReady(format_, placementId);
    Log::Info(logPrefix + (ready ? "True" : "False"));
    return ready;
}

void TopOnPlacement::LogLoadFailed(const AdEventInfo& info) {
    Log::Info("Developer callback onAdLoadFail : : " + info.placement + "--erg.errorCode:" + std::to_string(info.errorCode) +
              "--msg:" + info.message);
}

// ---------------------------------------------------------------- interstitial

void TopOnInter::LoadInter() {
    // Extra setting of the request: "UseRewardedVideoAsInterstitial" = "0"; no network of this build reads it.
    AdNetwork::Current().Load(AdFormat::Interstitial, placementId);
}

bool TopOnInter::IsReady() { return AskReady("ad " + placementId + " isReady "); }

void TopOnInter::ShowInter() { AdNetwork::Current().Show(AdFormat::Interstitial, placementId); }

void TopOnInter::OnAdEvent(AdEvent e, const AdEventInfo& info) {
    // The subscription is by format, not by id, so events of other placements with this format can
    // arrive here too.
    if (info.placement != placementId) return;
    switch (e) {
        case AdEvent::Loaded: Log::Info("Developer callback onAdLoad :" + info.placement); break;
        case AdEvent::LoadFailed: LogLoadFailed(info); break;
        case AdEvent::Shown:
            Log::Info("Developer callback onShow :" + Describe(info));
            // Recorded when the network reports the showing, not when it is asked for, so a failed
            // show does not count.
            Record("interstitial");
            break;
        case AdEvent::Closed: Log::Info("Developer callback onAdClose :" + Describe(info)); break;
        case AdEvent::ShowFailed: Log::Info("Developer callback show fail :" + Describe(info)); break;
        case AdEvent::Rewarded: break;
    }
}

// ---------------------------------------------------------------- rewarded video

void TopOnRewardVideo::LoadRewardVideo() {
    AdNetwork::Current().Load(AdFormat::RewardedVideo, placementId);
    Log::Info("LoadRewardVideo-----------------------");
}

bool TopOnRewardVideo::IsReady() { return AskReady("ShowRewardVideo isready : "); }

// Replaces the callback of any earlier showing. It does not reset `isGetReward`;
// TopOnSDK::ShowRewardVideo does that just before the call.
void TopOnRewardVideo::ShowRewardVideo(RewardVideoCallBack callBack) {
    rewardCallBack = std::move(callBack);
    AdNetwork::Current().Show(AdFormat::RewardedVideo, placementId);
    Log::Info("ShowRewardVideo");
    // Set after Show returns, which relies on the network sending its events from a later Tick and
    // not from inside Show.
    isPlaying = true;
}

void TopOnRewardVideo::OnAdEvent(AdEvent e, const AdEventInfo& info) {
    if (info.placement != placementId) return;
    switch (e) {
        case AdEvent::Loaded:
            isPlaying = false;
            Log::Info("Developer callback onAdLoad :" + info.placement);
            break;
        // Only notes the reward; payment waits for Closed. Two rewards in one showing set the same
        // flag and so pay once. A reward after the close finds `isPlaying` false and is only
        // logged.
        case AdEvent::Rewarded:
            Log::Info("Developer onReward------->" + Describe(info));
            // A reward counts only for a video that is still up.
            if (isPlaying) isGetReward = true;
            break;
        case AdEvent::Closed: {
            Log::Info("Developer onAdVideoClosedEvent------->" + Describe(info));
            // The showing ends here: its callback is taken out first, so that a repeated close (or a
            // close that arrives after the next show was asked for) cannot grant it again.
            RewardVideoCallBack cb = isPlaying && isGetReward ? std::move(rewardCallBack) : RewardVideoCallBack();
            // Also drops the callback of a video closed without a reward, and gives the member a
            // definite empty state after the move.
            rewardCallBack = nullptr;
            isGetReward = false;
            isPlaying = false;
            // Runs last, when the state is already reset: a callback that starts another video
            // sets a new callback and `isPlaying`, and clearing them afterwards would lose that
            // showing.
            if (cb) cb();
            break;
        }
        case AdEvent::LoadFailed: LogLoadFailed(info); break;
        case AdEvent::Shown:
            Log::Info("Developer onAdVideoStartEvent------->" + Describe(info));
            Record("video");
            break;
        case AdEvent::ShowFailed: Log::Info("Developer onAdVideoFailEvent------->" + Describe(info)); break;
    }
}

// ---------------------------------------------------------------- the SDK wrapper

void TopOnSDK::Awake() {
    Log::Info("TopOnSDK   Instance = this;");
    SetInstance(this);
}

void TopOnSDK::Update() { AdNetwork::Current().Tick(); }

// Must run before InitInter and InitRewardVideo, which pass on the ids stored here. SdkData reads
// the settings on first use.
void TopOnSDK::InitId() {
    SDKManagerV2* m = SDKManagerV2::Instance();
    const SDKDataV2& d = m->SdkData();
    appId = d.topOnAndroidAppId;
    appKey = d.topOnAndroidAppKey;
    interId = d.topOnAndroidInterPlacementId;
    rewardVideoId = d.topOnAndroidRewardVideoPlacementId;
    Log::Info("TopOn ID INIT : " + appId + " " + interId + " " + rewardVideoId);  // the key is not logged
}

void TopOnSDK::InitInter() {
    if (TopOnInter* i = inter.get()) i->Init(interId, scenarioId);
}

void TopOnSDK::InitRewardVideo() {
    if (TopOnRewardVideo* r = rewardVideo.get()) r->Init(rewardVideoId, scenarioId);
}

// Repeating the call reads the ids again and gives them to both placements. The screen size,
// channel and network name are only logged; nothing here depends on them.
void TopOnSDK::InitTopOn() {
    InitId();
    eng::Services& s = eng::Services::Get();
    Log::Info("Developer Version of the runtime: tarvo");
    Log::Info("Developer init sdk");
    Log::Info(" Developer Screen size : {" + std::to_string(s.screenWidth) + ", " + std::to_string(s.screenHeight) + "}");
    Main* main = Main::HasInstance() ? Main::Instance() : nullptr;
    Log::Info(std::string("Developer channel: ") + EChannelTypeName(main ? main->channelType : EChannelType::None) +
              " network: " + AdNetwork::Current().name());
    // The network of this build needs no consent dialog and starts at once.
    Log::Info("Developer Develop callback SDK initSuccess   ----------------------");
    InitInter();
    InitRewardVideo();
}

// Asks for a load only when no video is ready, so callers may call it repeatedly without
// requesting a second one. Each call logs the readiness answer.
void TopOnSDK::LoadRewardVideo() {
    if (TopOnRewardVideo* r = rewardVideo.get(); r && !r->IsReady()) r->LoadRewardVideo();
}

void TopOnSDK::ShowRewardVideo(RewardVideoCallBack callBack) {
    TopOnRewardVideo* r = rewardVideo.get();
    if (r && r->IsReady()) {
        // A flag left from an earlier showing would let this video pay out even if it were closed
        // before its own reward.
        r->isGetReward = false;
        r->ShowRewardVideo(std::move(callBack));
        return;
    }
    // The video is not shown later by itself once this load ends; the player has to ask again,
    // with a new callback.
    LoadRewardVideo();
    bool chinese = Localization::IsChinese(Localization::CurrentLanguage());
    if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr)
        ui->ShowFlyTip(chinese ? "广告加载中......" : "Ad is not ready", 2);
}

void TopOnSDK::LoadInter() {
    if (TopOnInter* i = inter.get(); i && !i->IsReady()) i->LoadInter();
}

// Unlike the rewarded path, this starts no load and shows no tip when nothing is ready, so
// LoadInter has to be called beforehand.
void TopOnSDK::ShowInter() {
    if (TopOnInter* i = inter.get()) i->ShowInter();
}

TARVO_REGISTER(RegisterTopOn) {
    eng::TypeBuilder<TopOnInter>("TopOnInter").Doc("Interstitials of the serving ad network.");
    eng::TypeBuilder<TopOnRewardVideo>("TopOnRewardVideo").Doc("Rewarded videos of the serving ad network.");
    // Nothing in this class assigns the two references, so they are exposed as fields. The methods
    // above skip whichever is empty.
    eng::TypeBuilder<TopOnSDK>("TopOnSDK")
        .Doc("Adapter of the ad network that serves this game (house ads on the desktop build).")
        .Field("inter", &TopOnSDK::inter)
        .Field("rewardVideo", &TopOnSDK::rewardVideo);
}
