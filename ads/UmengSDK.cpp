/*
 * Turns level and player reports into JSON lines in a local file. InitUmeng must come first: it
 * fixes the channel, the user hash and the file path for the rest of the run, and until then Write
 * drops every report. The public report methods check for an editor platform and then share Write.
 */
#include "ads/UmengSDK.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "foundation/Md5.h"
#include "shell/Main.h"

using eng::Log;

namespace {
bool OnEditor() {
    eng::RuntimePlatform p = eng::Services::Get().platform;
    return p == eng::RuntimePlatform::WindowsEditor || p == eng::RuntimePlatform::OSXEditor;
}
}  // namespace

void UmengSDK::Awake() { SetInstance(this); }

// The fixed prefix must not change, or the same user would get a different hash from then on. The
// result is the first 16 of MD5's 32 hex digits; an empty id gives the same value for everyone.
std::string UmengSDK::UserHash(const std::string& utid) {
    Md5 md5;
    const std::string salted = "tarvo-analytics|" + utid;
    md5.Update(salted.data(), salted.size());
    return md5.HexDigest().substr(0, 16);
}

void UmengSDK::InitUmeng() {
    if (OnEditor()) return;
    Log::Info("start umeng init");
    Main* main = Main::HasInstance() ? Main::Instance() : nullptr;
    channel_ = EChannelTypeName(main ? main->channelType : EChannelType::None);
    // Read once, so Main's `utid` and channel must be set before this; later changes do not reach
    // the reports.
    user_ = UserHash(main ? main->utid : std::string());
    const std::string& dir = eng::Services::Get().dataDir;
    file_ = dir.empty() ? std::string() : dir + "/" + kFileName;
    started_ = true;
    Log::Info("finish umeng init");
}

void UmengSDK::Write(const char* event, const std::string& value) {
    if (!started_ || file_.empty()) return;
    // The ordered type keeps the keys in the order they are added here.
    nlohmann::ordered_json j;
    j["event"] = event;
    j["value"] = value;
    j["channel"] = channel_;
    j["user"] = user_;
    j["time"] = eng::World::Exists() ? eng::W().time() : 0.0;
    std::ofstream f(file_, std::ios::app | std::ios::binary);
    // Indent -1 keeps the record on one line, with line breaks inside strings escaped. Invalid
    // UTF-8 is replaced instead of making dump throw.
    f << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!f) Log::Error("analytics: cannot write " + file_);
}

void UmengSDK::StartLevel(const std::string& levelId) {
    if (OnEditor()) {
        Log::Info("start level :" + levelId);
        return;
    }
    Write("level_start", levelId);
}

void UmengSDK::FinishLevel(const std::string& levelId) {
    if (OnEditor()) {
        Log::Info("finish level :" + levelId);
        return;
    }
    Write("level_finish", levelId);
}

void UmengSDK::FailLevel(const std::string& levelId) {
    if (OnEditor()) {
        Log::Info("fail level :" + levelId);
        return;
    }
    Write("level_fail", levelId);
}

// Silent on the editor platforms, unlike the level reports. The number is written as a string, so
// level 7 gives "value":"7".
void UmengSDK::PlayerLevel(int level) {
    if (OnEditor()) return;
    Write("player_level", std::to_string(level));
}

TARVO_REGISTER(RegisterUmengSDK) {
    eng::TypeBuilder<UmengSDK>("UmengSDK").Doc("Analytics: level start, finish, failure and player level, as local JSON lines.");
}
