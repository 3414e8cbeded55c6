#pragma once
// Entry point of the advertising and analytics services.
#include "foundation/Singleton.h"

class SDKManagerV2 : public Singleton<SDKManagerV2> {
public:
    void Awake() override;
    // Starts the enabled SDKs; the ad networks are not wired in this build, so only the call is logged.
    void InitSDKManager();
    bool initialised = false;

    // Ad requests of the game loop. No network serves them in this build: each logs its call.
    void LoadInterAd();
    void ShowInterAd();
    void LoadRewardVideo();
};
