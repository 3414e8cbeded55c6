#pragma once
// The HYKB store's services: the anti-addiction check that may refuse the player (HykbSDK) and the
// launcher scene that plays the opening movie, loads the game and holds back a build the store
// reports as too old (HYKBManager).
#include <string>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "shell/Enums.h"

namespace eng {
class Image;
class Routine;
}  // namespace eng

class HykbSDK : public Singleton<HykbSDK> {
public:
    std::string kbUserId;  // the store's user id after a successful check; empty before

    void Awake() override;
    // Starts the anti-addiction service with the settings record's game id and orientation.
    void InitSDK();
    // Starts the update-prompt service; its outcome is only logged.
    void CheckVersion();
    // The blocking box: the player can only close the game.
    void DoExitGame();
    void ExitGame();

    // The anti-addiction listener's two outcomes.
    void OnAntiAddictionSuccess(const std::string* userId);
    void OnAntiAddictionFailure(int code, const std::string& message);
};

// Whether a launcher ran, whether its UI is still up, and what the version check decided ("" before
// it finished).
struct LauncherRecord {
    bool ran = false, uiShown = false;
    std::string check;
};

class HYKBManager : public Singleton<HYKBManager> {
public:
    bool isDebug = false;
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::GameObject> uiRoot;
    eng::Ref<eng::GameObject> videoPlayer;
    std::string videoUrl;
    std::string mainScene = "Main";
    EGameType gameType = EGameType::Title17;
    std::string checkUpdateUrl;  // from the service settings, never from the scene
    std::string gameScene;       // the game scene waiting to be let in; empty once it is
    bool isInit = false;
    // The launcher's own choice: Init() once the game scene is up.
    bool initWhenLoaded = true;

    // What this run's launcher did, for the run's report.
    static inline LauncherRecord record;

    void Awake() override;
    void Start() override;
    void PlayVideo();
    void LoadMainScene();
    void Init();
    eng::Routine CheckUpdate();
    void HideUIRoot();
    void HideHYKBUIRoot();
    void OpenOnHYKBApp(const std::string& gameId);
    void PlayMovie();

    // The store's ids and pages of the studio's titles (Config/Hykb.json); empty for a title without.
    static std::string GetHYKBGameId(EGameType t);
    static std::string GetHYKBGameUrl(EGameType t);
    static std::string GetHYKBForumUrl(EGameType t);
};
