#pragma once
// Entry point of the advertising and analytics services.
#include "foundation/Singleton.h"

class SDKManagerV2 : public Singleton<SDKManagerV2> {
public:
    void Awake() override;
    // Starts the enabled SDKs; the ad networks are not wired in this build, so only the call is logged.
    void InitSDKManager();
    // Pre-loading and showing of interstitials and rewarded videos; only the calls are logged until the
    // ad networks are wired.
    void LoadInterAd();
    void LoadRewardVideo();
    void ShowInterAd();
    bool initialised = false;
};
