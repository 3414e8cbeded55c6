/*
 * Runs the store launcher from its movie to the game and applies the store's anti-addiction
 * answer. The video's callback queues the game scene; once that is loaded, Init() starts the
 * version check, whose verdict either hides the launcher UI and pushes Event_HYKBLogicFinish or
 * leaves the UI up. Separately, an anti-addiction success starts the update prompt, while two
 * failure codes lead to a box that quits. Answers arrive in later frames, so callbacks that need
 * their object hold an eng::Ref and test it first. Store ids and links come from a table cached
 * per resource generation.
 */
#include "channels/HykbSDK.h"

#include <map>
#include <nlohmann/json.hpp>

#include "ads/SDKManagerV2.h"
#include "channels/HykbServices.h"
#include "channels/RefusalBox.h"
#include "channels/ServiceSettings.h"
#include "channels/VersionCheck.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Image.h"
#include "foundation/EventManager.h"
#include "foundation/UConst.h"
#include "shell/Main.h"

using eng::Log;

namespace {
// Tests that a world exists before eng::W() is used, then falls back to a search when the
// singleton is not set. The result may be null, so callers must test it.
Main* RunningMain() {
    if (!eng::World::Exists()) return nullptr;
    return Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
}

// The store's game id and orientation code from the ad manager's settings record.
void SettingsRecord(std::string& gameId, int& orientation) {
    // Both outputs are cleared first, so without an ad manager the caller gets "" and 0 instead of
    // stale values.
    gameId.clear();
    orientation = 0;
    if (SDKManagerV2* sdk = SDKManagerV2::HasInstance() ? SDKManagerV2::Instance() : nullptr) {
        gameId = sdk->SdkData().hykbGameId;
        orientation = sdk->SdkData().appOri;
    }
}
}  // namespace

// ---------------------------------------------------------------- HykbSDK

void HykbSDK::Awake() { SetInstance(this); }

void HykbSDK::InitSDK() {
    std::string gameId;
    int ori = 0;
    SettingsRecord(gameId, ori);
    // The answer comes in a later frame, when this component may be gone; the Ref then yields null
    // and the answer is dropped.
    eng::Ref<HykbSDK> self(this);
    HykbServices::Listener l;
    l.onSuccess = [self](const HykbUser* user) {
        if (HykbSDK* s = self.get()) s->OnAntiAddictionSuccess(user ? &user->userId : nullptr);
    };
    l.onFailure = [self](int code, const std::string& message) {
        if (HykbSDK* s = self.get()) s->OnAntiAddictionFailure(code, message);
    };
    HykbServices::InitAntiAddiction(gameId, ori, std::move(l));
}

void HykbSDK::OnAntiAddictionSuccess(const std::string* userId) {
    if (!userId) return;  // a success without a user record changes nothing
    kbUserId = *userId;
    Log::Info("好游快爆 防沉迷 success userId : " + kbUserId);
    CheckVersion();
}

void HykbSDK::OnAntiAddictionFailure(int code, const std::string& message) {
    Log::Info("好游快爆 防沉迷 失败 code : " + std::to_string(code) + " message : " + message);
    // Other codes are logged and play goes on: fail:2005 opens the box, fail:2001 does not.
    if (code == 2003 || code == 2005) DoExitGame();
}

void HykbSDK::CheckVersion() {
    std::string gameId;
    int ori = 0;
    SettingsRecord(gameId, ori);
    HykbServices::Listener l;
    l.onSuccess = [](const HykbUser*) { Log::Info("好游快爆 唤起更新 init success"); };
    l.onFailure = [](int code, const std::string& message) {
        Log::Info("好游快爆 唤起更新 init 失败：" + std::to_string(code) + " message :" + message);
    };
    HykbServices::InitUpdatePrompt(gameId, ori, std::move(l));
}

void HykbSDK::DoExitGame() {
    eng::Ref<HykbSDK> self(this);
    // The button must close the game even if this component was destroyed while the box was open,
    // so the callback then asks the world to quit directly.
    ShowRefusalBox("", [self] {
        if (HykbSDK* s = self.get()) s->ExitGame();
        else eng::W().RequestQuit(0);
    });
}

void HykbSDK::ExitGame() {
    Log::Info("HykbSDK exit game");
    eng::W().RequestQuit(0);
}

// ---------------------------------------------------------------- HYKBManager

void HYKBManager::Awake() {
    SetInstance(this);
    // The engine reports no usage anywhere, so there is nothing to switch off.
    eng::W().DontDestroyOnLoad(gameObject());
    // Either flag is enough to turn logging on; with both off, this call disables it for what
    // follows.
    Log::SetEnabled(isDebug || Main::forceDebug);
    // The address is copied here, so the run's settings must be loaded before this object awakes.
    // The secret and the limits are read later, in CheckUpdate().
    checkUpdateUrl = ServiceSettings::Current().checkUpdateUrl;
    // The record is static and outlives the object, so it is replaced whole to drop an earlier
    // launcher's result. A launcher without a uiRoot counts as shown until HideHYKBUIRoot() runs.
    record = LauncherRecord{true, !uiRoot.get() || uiRoot->activeSelf(), {}};
}

void HYKBManager::Start() {
    // The scene is read when it is let in: what waits is its name.
    gameScene = mainScene;
    PlayVideo();
}

void HYKBManager::PlayVideo() {
    if (eng::GameObject* v = videoPlayer.get()) v->SetActive(true);
    eng::Ref<HYKBManager> self(this);
    // The scene is requested from the video's callback, so the movie comes before the game. The
    // background is set to opaque white first, before LoadMainScene() queues the switch.
    eng::Services::Get().video().PlayFullScreen(videoUrl, [self] {
        HYKBManager* m = self.get();
        if (!m) return;
        if (eng::Image* bg = m->bgImage.get()) bg->color = eng::Color(1, 1, 1, 1);
        m->LoadMainScene();
    });
}

void HYKBManager::LoadMainScene() {
    if (gameScene.empty()) return;
    // Taking the name out empties gameScene, so a second call before the scheduled load returns at
    // once and the scene is not loaded twice.
    const std::string scene = std::exchange(gameScene, std::string());
    eng::Ref<HYKBManager> self(this);
    // Scenes are switched outside the frame's hooks.
    eng::W().Schedule(0, [self, scene] {
        if (!eng::SceneLoader::LoadScene(scene)) return;
        // The Ref is tested again after the load because a scene switch can destroy objects;
        // Awake() marks this one to survive it. With initWhenLoaded off, Init() has to be called
        // from elsewhere.
        if (HYKBManager* m = self.get(); m && m->initWhenLoaded) m->Init();
    });
}

void HYKBManager::Init() {
    // isInit is set at the end of the online path only. The offline path returns before that, so a
    // later Init() can still start a check.
    if (isInit) return;
    if (eng::GameObject* v = videoPlayer.get()) v->SetActive(false);
    if (eng::Services::Get().network == eng::NetworkReachability::NotReachable) {
        Log::Info("当前设备无网络，直接进游戏");
        record.check = "offline";
        HideUIRoot();
        return;
    }
    // The check runs on the desktop only; on a phone the store's update prompt does the job.
    const eng::RuntimePlatform p = eng::Services::Get().platform;
    if (p != eng::RuntimePlatform::Android && p != eng::RuntimePlatform::IPhone) StartCoroutine(CheckUpdate());
    isInit = true;
}

namespace {
// Cancels a request still in flight when the routine is dropped (its object went away).
struct InFlight {
    // Held as a local of the coroutine, so its destructor runs both when the routine is dropped
    // while waiting and when it ends normally. In the second case the request is done and is not
    // cancelled.
    std::shared_ptr<eng::HttpRequest> request;
    ~InFlight() {
        if (request && !request->Done()) request->Cancel();
    }
};
}  // namespace

// Sends the signed form, waits frame by frame without blocking, then judges the body. Every
// outcome except HoldBack ends in HideUIRoot(), so a missing setting or an unreadable answer lets
// the player in.
eng::Routine HYKBManager::CheckUpdate() {
    const ServiceSettings& settings = ServiceSettings::Current();
    if (checkUpdateUrl.empty() || settings.signSecret.empty()) {
        Log::Info(checkUpdateUrl.empty() ? "版本检查: no endpoint configured; skipped" : "版本检查: no signing secret configured; skipped");
        record.check = "not-configured";
        HideUIRoot();
        co_return;
    }
    const std::string gameId = GetHYKBGameId(gameType);
    // The same text goes into the token and into the form; formatting the time twice could give
    // two different seconds and a token that does not match its ts.
    const std::string ts = std::to_string(versioncheck::Timestamp(eng::Services::Get().clock().LocalMillis()));
    const std::string token = versioncheck::Token(gameId, settings.signSecret, ts);
    eng::HttpOptions options;
    options.connectTimeoutMs = settings.connectTimeoutMs;
    options.totalTimeoutMs = settings.totalTimeoutMs;
    options.maxBodyBytes = settings.maxBodyBytes;
    InFlight inFlight{eng::Http::Client().PostForm(checkUpdateUrl, versioncheck::Form(gameId, ts, token), options)};
    while (!inFlight.request->Done()) co_await eng::WaitFrame{};
    const eng::HttpResponse& r = inFlight.request->Response();
    Log::Info("版本检查 error : " + (r.error == eng::HttpError::None ? std::string() : std::string(eng::HttpErrorName(r.error)) + " (" + r.errorText + ")"));
    Log::Info("版本检查 code : " + std::to_string(r.status));
    Log::Info("版本检查 body : " + r.body);
    Main* main = RunningMain();
    // Transport errors and status codes are logged but not branched on: an empty body simply
    // judges as Unparseable. Without a running Main the build counts as version 0, so a required
    // version of 1 would already hold it back.
    const versioncheck::Outcome o = versioncheck::Judge(r.body, main ? main->curVersion : 0);
    record.check = versioncheck::VerdictName(o.verdict);
    switch (o.verdict) {
        case versioncheck::Verdict::Unparseable: Log::Info("解析失败"); break;
        case versioncheck::Verdict::NoResult: Log::Info("result 解析失败"); break;
        // Leaving here skips HideUIRoot(): the launcher UI stays up and Event_HYKBLogicFinish is
        // not pushed, which is what holds the player back.
        case versioncheck::Verdict::HoldBack: Log::Info("版本比较低，需要弹窗"); co_return;
        case versioncheck::Verdict::LetIn:
            // Same condition as in Judge(): the line is logged when versions were really compared,
            // not when the answer asked for no update.
            if (o.data.code == "100" && o.data.result.force_update != "-1") Log::Info("当前版本比较高,不需要弹窗");
            break;
    }
    HideUIRoot();
}

// The UI is hidden and the record updated before the event goes out, so listeners find the
// launcher already closed.
void HYKBManager::HideUIRoot() {
    HideHYKBUIRoot();
    Log::Info("HYKBManager hide ui root");
    if (VeskEvent::EventManager* bus = VeskEvent::EventManager::Instance()) bus->PushEvent(UConst::Event_HYKBLogicFinish, nullptr, {});
}

void HYKBManager::HideHYKBUIRoot() {
    if (eng::GameObject* u = uiRoot.get()) u->SetActive(false);
    record.uiShown = false;
}

void HYKBManager::OpenOnHYKBApp(const std::string& gameId) { eng::Services::Get().bridge().OpenOnHYKB(gameId); }

// The empty callback makes this a plain replay: unlike PlayVideo(), it does not lead on to loading
// the scene.
void HYKBManager::PlayMovie() { eng::Services::Get().video().PlayFullScreen(videoUrl, {}); }

namespace {
// Config/Hykb.json: the store's game ids, pages and forums of the studio's titles, by title number.
struct HykbTable {
    uint64_t generation = ~0ull;
    std::map<int, std::string> ids, pages, forums;
};
const HykbTable& Table() {
    static HykbTable t;
    // The file is read again only when the resource generation changes. The new generation is
    // stored before reading, so a missing or broken file is reported once per generation and not
    // on each lookup.
    if (t.generation == eng::Resources::generation()) return t;
    t = HykbTable{};
    t.generation = eng::Resources::generation();
    std::string text;
    if (!eng::Resources::ReadText("Config/Hykb", ".json", text)) {
        Log::Error("Config/Hykb.json: missing; no title has a store id");
        return t;
    }
    // Parsing with exceptions off gives a discarded value for bad JSON, which fails the object
    // test below just as an array would.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Config/Hykb.json: not a JSON object; no title has a store id");
        return t;
    }
    // The three maps are filled independently: a field that is absent or of the wrong type leaves
    // its own map empty and the others still load.
    for (auto [field, out] : {std::pair{"gameIds", &t.ids}, {"gameUrls", &t.pages}, {"forumUrls", &t.forums}}) {
        auto it = j.find(field);
        if (it == j.end()) continue;
        if (!it->is_object()) {
            Log::Error(std::string("Config/Hykb.json: \"") + field + "\" is not an object of title number -> text");
            continue;
        }
        for (auto& [key, v] : it->items()) {
            int title = -1;
            try {
                size_t used = 0;
                title = std::stoi(key, &used);
                // stoi stops at the first non-digit, so "16x" gives 16 with 2 of 3 characters used
                // and is rejected here. Text without a number, or one too large, throws and is
                // rejected below.
                if (used != key.size()) title = -1;
            } catch (...) {
                title = -1;
            }
            if (title < 0 || title > 42 || title == 18 || !v.is_string()) {
                Log::Error(std::string("Config/Hykb.json: ") + field + " \"" + key + "\": needs a title number 0-42 (not 18) and a text");
                continue;
            }
            (*out)[title] = v.get<std::string>();
        }
    }
    return t;
}
// The range is checked before the map, so an entry the file holds outside first..last is still
// answered with an empty string.
std::string Lookup(const std::map<int, std::string>& m, EGameType t, int first, int last) {
    const int n = int(t);
    if (n < first || n > last) return {};
    auto it = m.find(n);
    return it == m.end() ? std::string() : it->second;
}
}  // namespace

// The ranges differ by kind: title 12 can have an id here, but its page and forum are empty
// whatever the file says.
std::string HYKBManager::GetHYKBGameId(EGameType t) { return Lookup(Table().ids, t, 7, 17); }
std::string HYKBManager::GetHYKBGameUrl(EGameType t) { return Lookup(Table().pages, t, 16, 17); }
std::string HYKBManager::GetHYKBForumUrl(EGameType t) { return Lookup(Table().forums, t, 16, 17); }

TARVO_REGISTER(RegisterHykb) {
    eng::TypeBuilder<HykbSDK>("HykbSDK")
        .Doc("The HYKB store's anti-addiction check: codes 2003 and 2005 end the game through a blocking box.")
        .Method<&HykbSDK::InitSDK>("InitSDK")
        .Method<&HykbSDK::CheckVersion>("CheckVersion")
        .Method<&HykbSDK::DoExitGame>("DoExitGame")
        .Method<&HykbSDK::ExitGame>("ExitGame");
    // gameScene, isInit and checkUpdateUrl are left out of the fields on purpose of state: the
    // code sets them at run time, so scene data does not reach them through this registration.
    eng::TypeBuilder<HYKBManager>("HYKBManager")
        .Doc("The HYKB launcher: opening movie, the game scene, then the version check that may hold the player back.")
        .Field("isDebug", &HYKBManager::isDebug)
        .Field("bgImage", &HYKBManager::bgImage)
        .Field("uiRoot", &HYKBManager::uiRoot)
        .Field("videoPlayer", &HYKBManager::videoPlayer)
        .Field("videoUrl", &HYKBManager::videoUrl)
        .Field("mainScene", &HYKBManager::mainScene)
        .Field("gameType", &HYKBManager::gameType)
        .Field("initWhenLoaded", &HYKBManager::initWhenLoaded)
        .Method<&HYKBManager::Init>("Init")
        .Method<&HYKBManager::HideUIRoot>("HideUIRoot")
        .Method<&HYKBManager::HideHYKBUIRoot>("HideHYKBUIRoot")
        .Method<&HYKBManager::PlayMovie>("PlayMovie")
        .Method<&HYKBManager::LoadMainScene>("LoadMainScene");
}
