#pragma once
// The one place through which the game asks for ads: rewarded videos (with the thank-you substitution)
// and interstitials, served by the first ad network whose switch is on (Admob, then TopOn, then the
// TapTap ad network); only the TopOn adapter shows anything. The switches and the wrapper objects are
// set per build in the start scene; initialisation activates the wrappers whose switch is on.
#include <optional>
#include <string>
#include <vector>

#include "ads/SDKDataV2.h"
#include "ads/TopOnSDK.h"
#include "foundation/Singleton.h"

class AdmobSDK;
class TapAdn;
class Game4399SDK;
class UmengSDK;
class HykbSDK;
class VeskTapSDK;

// The store's anti-addiction check of Main, for every title but 16 and 17 (both managers use it).
void CallKBFcmOfOtherTitles();

class SDKManagerV2 : public Singleton<SDKManagerV2> {
public:
    bool useThanks = false;
    int thankShowAdCount = 2;
    int curShowAdCount = 0;  // videos paid out since launch or since the last thank-you panel
    eng::Ref<TopOnSDK> topOnSDK;
    eng::Ref<HykbSDK> hykbSDK;  // the channels' store and login services
    eng::Ref<VeskTapSDK> tapSDK;
    eng::Ref<AdmobSDK> admobSDK;
    eng::Ref<TapAdn> tapAdnSDK;
    eng::Ref<Game4399SDK> game4399SDK;
    eng::Ref<UmengSDK> umengSDK;
    bool Admob = false;
    bool Umeng = false;
    bool HYKB = false;
    bool TapTap = false;
    bool TopOn = false;
    bool tapAdn = false;
    bool Game4399 = false;

    // What this run showed and granted, for the run's report.
    struct AdRecord {
        std::string kind;  // "video", "interstitial", "thanks"
        double time = 0;   // game seconds
    };
    std::vector<AdRecord> shownAds, grantedRewards;
    void NoteAdShown(const std::string& kind);
    void NoteRewardGranted(const std::string& kind);

    void Awake() override;
    void InitSDKManager();
    void InitSdk();
    // The settings record, read on first use.
    const SDKDataV2& SdkData();
    void LoadRewardVideo();
    bool RewardVideoIsReady();
    // `callback` runs once if the reward is granted: by a video closed after its reward, or by the
    // thank-you panel every `thankShowAdCount` paid-out videos (unless `notUseThanks`).
    void ShowRewardVideo(RewardVideoCallBack callback, bool notUseThanks);
    void AddRewardVideoCount() { ++curShowAdCount; }
    void LoadInterAd();
    void ShowInterAd();
    void CallKBFcm();
    // The analytics wrapper when the Umeng switch of the running manager is on, else nullptr.
    static UmengSDK* Analytics();
    void SetParent(eng::GameObject* obj);

private:
    std::optional<SDKDataV2> sdkData;
    // The thank-you panel of the UI manager; nullptr when the scene has none.
    static class ThanksUI* Thanks();
};
