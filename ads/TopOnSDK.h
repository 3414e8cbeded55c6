#pragma once
// The adapter of the mediation network that serves this game's ads: the SDK wrapper with its
// interstitial and rewarded-video components. It speaks to whatever network is in use through
// AdNetwork (the house ads on this build, a scripted network in tests).
#include <functional>
#include <string>

#include "ads/AdNetwork.h"
#include "foundation/Singleton.h"

using RewardVideoCallBack = std::function<void()>;

// One placement of the network: its id, the scenario, and its events for as long as it exists.
class TopOnPlacement : public AdListener {
public:
    explicit TopOnPlacement(AdFormat f, std::string defaultId) : format_(f), placementId(std::move(defaultId)) {}
    void Awake() override;
    void OnDestroy() override;
    void Init(const std::string& pId, const std::string& sId);
    const std::string& placement() const { return placementId; }

protected:
    // The network's answer, with the line the adapter logs for it.
    bool AskReady(const std::string& logPrefix);
    void LogLoadFailed(const AdEventInfo& info);
    AdFormat format_;
    std::string placementId;  // a built-in id until Init
    std::string scenarioId = "Default";
};

class TopOnInter : public TopOnPlacement {
public:
    TopOnInter() : TopOnPlacement(AdFormat::Interstitial, "b5f1a2c3d4e5f6") {}
    // Asks for an interstitial with the extra setting "UseRewardedVideoAsInterstitial" = "0".
    void LoadInter();
    bool IsReady();
    // Shows without asking whether one is ready: with nothing loaded only the failure is logged.
    void ShowInter();
    void OnAdEvent(AdEvent e, const AdEventInfo& info) override;
};

class TopOnRewardVideo : public TopOnPlacement {
public:
    TopOnRewardVideo() : TopOnPlacement(AdFormat::RewardedVideo, "b6a7b8c9d0e1f2") {}
    bool isGetReward = false;  // the network reported the reward for the current showing
    bool isPlaying = false;    // from a show until the next load or close

    void LoadRewardVideo();
    bool IsReady();
    // Keeps the callback of this showing and asks the network to show the video.
    void ShowRewardVideo(RewardVideoCallBack callBack);
    // The reward is granted once, when a video the network rewarded is closed; a video closed before
    // its reward, a late reward and a second close grant nothing.
    void OnAdEvent(AdEvent e, const AdEventInfo& info) override;

private:
    RewardVideoCallBack rewardCallBack;
};

class TopOnSDK : public Singleton<TopOnSDK> {
public:
    eng::Ref<TopOnInter> inter;
    eng::Ref<TopOnRewardVideo> rewardVideo;

    void Awake() override;
    // Delivers the network's events once a frame.
    void Update() override;
    void InitTopOn();
    void InitId();
    void InitInter();
    void InitRewardVideo();
    void LoadRewardVideo();
    // Plays a ready video, or starts a load and shows the not-ready fly tip (the callback is dropped).
    void ShowRewardVideo(RewardVideoCallBack callBack);
    void LoadInter();
    void ShowInter();

private:
    std::string appId, appKey, interId, rewardVideoId;
    std::string scenarioId = "Default";
};
