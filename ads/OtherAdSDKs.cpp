/*
 * Gives the wrapper components their small start-up behaviour: each Awake registers the component
 * as its singleton, and InitId and InitSDK copy settings out of the record that SDKManagerV2
 * holds. That manager calls both from its own InitSdk, after activating the wrapper's object.
 * Apart from this the code only writes log lines and registers the types by name.
 */
#include "ads/OtherAdSDKs.h"

#include <ctime>
#include <functional>
#include <thread>

#include "ads/SDKManagerV2.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/RectTransform.h"

using eng::Log;

void AdmobSDK::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

void AdmobSDK::LoadRewardVideo() { Log::Info("Requesting Rewarded Ad."); }

void TapAdn::Awake() {
    // A std::thread::id cannot be converted to an integer, so its hash is stored. Equal ids give
    // equal hashes, which is enough to compare a later thread with this one.
    mainThreadId = std::hash<std::thread::id>()(std::this_thread::get_id());
    SetInstance(this);
}

void TapAdn::InitId() {
    // The first SdkData() call loads the record and later ones return the cached one. After a
    // failed load the ids here become 0 and the strings empty.
    const SDKDataV2& d = SDKManagerV2::Instance()->SdkData();
    clientId = d.tapClientId;
    mediaId = d.tapAdnMediaId;
    mediaName = d.appName;
    mediaKey = d.tapAdnMediaKey;
    rewardId = d.tapAdnRewardId;
    interId = d.tapAdnInterId;
    splashId = d.tapAdnSplashId;
}

void TapAdn::ShowText(const std::string& content) {
    std::time_t t = std::time(nullptr);
    // The pattern yields 16 characters for a four-digit year, plus the terminator, so the buffer
    // has room to spare.
    char buf[32] = {};
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M", &local);
    std::string line = "[TapAdn] " + content + " | Time: " + buf;
    Log::Info(line);
    Log::Info(line);
}

void Game4399SDK::Awake() { SetInstance(this); }

void Game4399SDK::InitSDK() {
    const SDKDataV2& d = SDKManagerV2::Instance()->SdkData();
    gameKey = d.game4399Id;
    orientation = d.appOri;
}

void GdtSDK::Awake() { SetInstance(this); }
void VeskMiniGameSDK::Awake() { SetInstance(this); }

TARVO_REGISTER(RegisterOtherAdSDKs) {
    eng::TypeBuilder<AdmobSDK>("AdmobSDK").Doc("An ad network wrapper that shows nothing in this game.");
    eng::TypeBuilder<TapAdn>("TapAdn").Doc("An ad network wrapper that shows nothing in this game.");
    eng::TypeBuilder<Game4399SDK>("Game4399SDK").Doc("A store SDK wrapper: keeps its game key and orientation.");
    eng::TypeBuilder<GdtSDK>("GdtSDK").Doc("An empty ad network wrapper.");
    eng::TypeBuilder<VeskMiniGameSDK>("VeskMiniGameSDK")
        .Doc("The mini-game platform wrapper: keeps a reward callback, shows nothing.")
        .Field("uiRootRoot", &VeskMiniGameSDK::uiRootRoot)
        .Field("uiRoot", &VeskMiniGameSDK::uiRoot)
        .Field("miniGameAd", &VeskMiniGameSDK::miniGameAd);
}
