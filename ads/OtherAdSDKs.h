#pragma once
// The wrappers of the ad networks and store SDKs that this game switches on in some builds but that
// show nothing: they hold their settings and callbacks and perform no network operation.
#include <string>

#include "ads/TopOnSDK.h"
#include "foundation/Singleton.h"

namespace eng {
class RectTransform;
}

class AdmobSDK : public Singleton<AdmobSDK> {
public:
    RewardVideoCallBack rewardVideoCallBack;

    void Awake() override;
    void InitAdmob(bool /*isTest*/) {}
    void LoadRewardVideo();
    // Clears the stored callback; shows nothing, so the reward never arrives.
    void ShowRewardVideo(RewardVideoCallBack /*callBack*/) { rewardVideoCallBack = nullptr; }
    bool IsRewardVideoReady() const { return false; }
    bool IsInterAdReady() const { return false; }
    void ShowBanner() {}
    void HideBanner() {}
    void LoadInterAd() {}
    void ShowInterAd() {}

private:
    bool isLoadRewardVideo = false, isLoadInter = false;
    std::string appId, bannerId, interId, rewardVideoId, nativeId;
};

class TapAdn : public Singleton<TapAdn> {
public:
    RewardVideoCallBack rewardVideoCallBack;
    static inline size_t mainThreadId = 0;

    void Awake() override;
    void Init() { InitId(); }
    void InitId();
    // Background tasks that finish at once without loading anything.
    void LoadRewardVideo() {}
    void LoadInterstitialAd() {}
    void ShowRewardVideoAd(RewardVideoCallBack callBack) { rewardVideoCallBack = std::move(callBack); }
    void PlayInterstitialAd() {}
    void RequestPermission() {}
    void ShowText(const std::string& content);

    int MediaId() const { return mediaId; }
    int RewardId() const { return rewardId; }

private:
    int mediaId = 0;
    std::string mediaName, mediaKey, clientId;
    int rewardId = 0, interId = 0, splashId = 0;
};

class Game4399SDK : public Singleton<Game4399SDK> {
public:
    void Awake() override;
    void InitSDK();
    const std::string& GameKey() const { return gameKey; }
    int Orientation() const { return orientation; }

private:
    std::string gameKey;
    int orientation = 0;
};

class GdtSDK : public Singleton<GdtSDK> {
public:
    void Awake() override;
};

class VeskMiniGameSDK : public Singleton<VeskMiniGameSDK> {
public:
    eng::Ref<eng::RectTransform> uiRootRoot, uiRoot;
    bool miniGameAd = false;

    void Awake() override;
    void ShowRewardAd(RewardVideoCallBack callback) {
        if (miniGameAd) rewardCB = std::move(callback);
    }
    void SetOrientation(int) {}
    void InitAd() {}
    void SetEnableDebug() {}
    void InitLanguage() {}
    void InitTopUIPos() {}
    void InitPlatform() {}
    bool HasRewardCallBack() const { return bool(rewardCB); }

private:
    RewardVideoCallBack rewardCB;
};
