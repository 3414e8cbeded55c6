/*
 * Sets up the application's identity and start-up services, then keeps watch over the store. Awake
 * settles the channel, version label and logger; Start, which runs later, loads the user id and
 * catalogue and then either starts the ad SDK or, without a network, shows a box that quits.
 * Update retries refused store writes and passes store notices to the player. The market methods
 * look up a title's record and open the page that the current channel's profile selects.
 */
#include "shell/Main.h"

#include "ads/SDKManagerV2.h"
#include "channels/ChannelProfile.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "foundation/Localization.h"
#include "ui/UIManager.h"

using eng::Log;
using eng::Prefs;
using eng::Services;

void Main::LogTitleAndChannel(const char* channelLabel) {
    Log::Info(std::string("当前游戏：") + EGameTypeName(gameType) + channelLabel + EChannelTypeName(channelType));
}

void Main::Awake() {
    SetInstance(this);
    // The override replaces the scene's channel before GetChannel runs, so it shows in the version
    // label. On Android GetChannel then sets the channel from the native string instead.
    if (channelOverride >= 0) channelType = EChannelType(channelOverride);
    LogTitleAndChannel(" 当前渠道：");
    eng::W().SetTargetFrameRate(m_targetFrameRate);
    // Keeps the label as configured, before GetChannel appends the channel suffix.
    startShowVersion = showVersion;
    GetChannel();
    LogTitleAndChannel(" 2当前渠道：");
    eng::W().DontDestroyOnLoad(gameObject());
    Log::SetEnabled(isDebug || forceDebug);
}

// Appends to showVersion on each call, so a second call would add a second suffix. From "1.2" with
// channel HYKB, Android makes "1.2_2" (the number) and other platforms "1.2_H" (the first letter).
// An unknown native string gives None, hence "_13". Off Android the result is empty and
// channelType stays as it was.
std::string Main::GetChannel() {
    Services& s = Services::Get();
    if (s.platform == eng::RuntimePlatform::Android) {
        std::string native = s.bridge().GetChannel();
        channelType = EChannelTypeFromNative(native);
        Log::Info("cur channel " + native);
        showVersion += "_" + std::to_string(int(channelType));
        return native;
    }
    showVersion += std::string("_") + EChannelTypeName(channelType)[0];
    return {};
}

void Main::InitUtid() {
    // An empty stored id counts as none, so a new one is made and saved on the first run and
    // reused afterwards.
    utid = Prefs::GetString("userTimeId", "");
    if (utid.empty()) ResetUtid();
    Log::Info("utid : " + utid);
}

void Main::ResetUtid() {
    Services& s = Services::Get();
    int64_t ms = s.clock().LocalMillis();
    Log::Info("当前毫秒时间戳：" + std::to_string(ms));
    int r = s.random().Range(0, 1000);
    // The two numbers are joined as text, not added: 5000 and 42 give "500042".
    utid = std::to_string(ms) + std::to_string(r);
    Prefs::SetString("userTimeId", utid);
}

void Main::SetEnterGameNumber() {
    // The stored count starts from 0, so the first call yields 1.
    enterGameNumber = Prefs::GetInt("EnterGameNumber_u", 0) + 1;
    Prefs::SetInt("EnterGameNumber_u", enterGameNumber);
}

void Main::Start() {
    Log::Error("main start", false);  // a start-up marker, not a problem
    InitUtid();
    Services::Get().screenAwake = true;
    InitVeskGameData();
    // With a network the SDK manager takes over and the rest is skipped. What follows is the
    // offline case, where the box's button ends the program with exit code 0.
    if (Services::Get().network != eng::NetworkReachability::NotReachable) {
        if (SDKManagerV2* sdk = SDKManagerV2::Instance()) sdk->InitSDKManager();
        return;
    }
    eng::SystemLanguage lang = Services::Get().language;
    bool chinese = lang == eng::SystemLanguage::Chinese || lang == eng::SystemLanguage::ChineseSimplified ||
                   lang == eng::SystemLanguage::ChineseTraditional;
    std::string text = chinese ? "网络连接失败,请检查网络后重试!!!" : "Network connection failed,Please check the network and try again!";
    std::string btn = chinese ? "好的" : "OK";
    if (UIManager* ui = UIManager::Instance())
        ui->ShowOneBtnBox(text, btn, [] { eng::W().RequestQuit(0); });
}

void Main::Update() {
    // The countdown starts at 0, so the first frame retries at once and later ones about every 2
    // seconds.
    storeRetryIn -= eng::W().deltaTime();
    if (storeRetryIn <= 0) {
        storeRetryIn = kStoreRetrySeconds;
        Prefs::RetryPending();
    }
    const Prefs::Notice notice = Prefs::TakeNotice();
    if (notice == Prefs::Notice::None) return;
    const char* key = notice == Prefs::Notice::NotSaved ? "store_not_saved" : "store_set_aside";
    Localization* loc = Localization::HasInstance() ? Localization::Instance() : nullptr;
    std::string text = loc ? loc->GetString(key) : std::string();
    std::string ok = loc ? loc->GetString("ui_ok") : std::string();
    // A missing table or entry leaves the text empty, so an English fallback steps in; the button
    // label gets "OK" likewise.
    if (text.empty()) text = notice == Prefs::Notice::NotSaved ? "Your progress cannot be saved right now." : "Your saved progress was damaged.";
    if (UIManager* ui = UIManager::Current()) ui->ShowOneBtnBox(text, ok.empty() ? "OK" : ok, [] {});
    else Log::Error("store: " + text);
}

void Main::OnApplicationQuit() { Services::Get().screenAwake = false; }

const VeskGameData* Main::GetVeskGameData(EGameType t) const {
    // The result points into veskGameDataList and holds only until that list changes; curGameData
    // keeps such a pointer too.
    for (auto& d : veskGameDataList)
        if (d.gameType == t) return &d;
    return nullptr;
}

void Main::OpenCurGameOnMarket(bool isKB) {
    // May be null when the title has no record; OpenGameOnMarket logs that and opens nothing.
    curGameData = GetVeskGameData(gameType);
    OpenGameOnMarket(curGameData, isKB);
}

void Main::OpenGameOnMarket(const VeskGameData* data, bool isKB) {
    if (!data) {
        Log::Error("data is null");
        return;
    }
    const ChannelProfile& ch = ChannelProfile::Of(channelType);
    Services::Get().urls().Open(ChannelProfile::Page(*data, isKB ? ch.kbStorePage : ch.storePage));
}

void Main::AndroidNativeShare(const std::string& shareText) { Services::Get().bridge().Share(shareText); }

bool Main::CheckInstall(const std::string& /*packageName*/) {
    // No package manager off Android.
    return false;
}

TARVO_REGISTER(RegisterMain) {
    eng::TypeBuilder<Main>("Main")
        .Order(-1000)
        .Doc("Title and channel configuration, user id and shell services; wakes first.")
        .Field("isDebug", &Main::isDebug)
        .Field("showVersion", &Main::showVersion)
        .Field("identifier", &Main::identifier)
        .Field("curVersion", &Main::curVersion)
        .Field("gameType", &Main::gameType)
        .Field("channelType", &Main::channelType)
        .Field("adGameList", &Main::adGameList)
        .Field("sdkCallGameLigic", &Main::sdkCallGameLigic)
        .Field("gameLogicCB", &Main::gameLogicCB)
        .Method<&Main::CallGameLogicCB>("CallGameLogicCB")
        .Method<&Main::OpenCurGameOnMarket>("OpenCurGameOnMarket")
        .Method<&Main::CallKBFcm>("CallKBFcm");
}
