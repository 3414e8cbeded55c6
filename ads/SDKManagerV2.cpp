#include "ads/SDKManagerV2.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"

void SDKManagerV2::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

void SDKManagerV2::InitSDKManager() {
    eng::Log::Info("初始化 sdk manager v2");
    initialised = true;
}

void SDKManagerV2::LoadInterAd() { eng::Log::Info("LoadInterAd"); }
void SDKManagerV2::LoadRewardVideo() { eng::Log::Info("Requesting Rewarded Ad."); }
void SDKManagerV2::ShowInterAd() { eng::Log::Info("ShowInterAd"); }

TARVO_REGISTER(RegisterSDKManagerV2) {
    eng::TypeBuilder<SDKManagerV2>("SDKManagerV2").Order(-500).Doc("Advertising and analytics services.");
}
