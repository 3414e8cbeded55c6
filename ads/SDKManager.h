#pragma once
// The framework's older ad manager, kept for titles that still use it (the shell starts SDKManagerV2):
// it picks networks from round-robin queues, shows nothing itself, and can hold start-up behind the
// player's consent to the privacy policy.
#include <string>
#include <vector>

#include "ads/TopOnSDK.h"
#include "foundation/Singleton.h"
#include "shell/Enums.h"

class BasePanelUI;

// Per-network identifiers of the older manager (resource "Config/SDKData"); the game reads none.
struct SDKData {
    static constexpr const char* kResource = "Config/SDKData";
    std::string admobAppId, gadAppId, ttAppId, topOnAppId, yomobAppId, game4399AppId, engineAdsGameId, umengKey,
        crashReportKey;
};

class SDKManager : public Singleton<SDKManager> {
public:
    static constexpr const char* KEY_SHOW_PRIVACY = "showPrivacy";

    eng::Ref<BasePanelUI> privacyUI;  // set: the consent question is asked before start-up
    bool Admob = false, AdmobTest = false, Gad = false, Umeng = false, TT = false, TopOn = false, Game4399 = false,
         EngineAds = false;
    std::vector<EADType> rewardVideoQueue, interQueue;
    int curRewardVideoIndex = 0;
    int curInterIndex = 0;
    RewardVideoCallBack rewardVideoCallBack;
    bool interFullScreen = false;

    void Awake() override;
    // Starts at once, or after the player agreed (see NeedsConsent).
    void InitSDKManager();
    // True when start-up waits for the consent question.
    bool NeedsConsent() const;
    void InitSdk();
    const SDKData& SdkData();
    void LoadRewardVideo();
    void ShowRewardVideo(RewardVideoCallBack callback);
    bool IsRewardVideoReady() const;
    EADType GetNextRewardVideoType();
    void LoadInterAd();
    void ShowInterAd();
    EADType GetNextInterType();
    void ShowBanner() {}
    void HideBanner() {}
    void CallKBFcm();
    void SetParent(eng::GameObject* obj);
    void LoadGadRewardVideo() {}
    void LoadTTRewardVideo() {}
    void LoadAdmobRewardVideo() {}
    void LoadTopOnRewardVideo() {}
    void Load4399RewardVideo() {}
    void ShowGadRewardVideo() {}
    void ShowTTRewardVideo() {}
    void ShowAdmobRewardVideo() {}
    void ShowTopOnRewardVideo() {}
    void Show4399RewardVideo() {}

private:
    // Next entry of a queue, round robin; None for an empty queue.
    static EADType Next(const std::vector<EADType>& queue, int& index);
    SDKData sdkData;
};
