#pragma once
// The game controller: game state, the level catalogue and the player's progress.
// The level lifecycle (loading, game over, result screen, panels) lives in its own section below.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "game/LevelData.h"
#include "game/RunEnd.h"
#include "game/TextLookup.h"

class GameLevel;
class UnitMovement;
class UnitAnimation;
class TargetCtrl;
class FollowCamera;
class BasePanelUI;
class StartPanel;
class LevelPanel;
class PlayPanel;
class PausePanel;
class ResultPanel;
class TwoBtnPanel;
class AchievementPanel;
class AchievementPushPanel;

enum class EGameState { None = 0, Menu = 1, Game = 2, GameOver = 3 };
const char* EGameStateName(EGameState s);

class GameCtrl : public Singleton<GameCtrl> {
public:
    using LevelDataList = std::vector<const LevelData*>;

    static constexpr const char* KEY_CUR_GAME_LEVEL = "CurGameLevel{0}";
    static constexpr const char* KEY_LEVEL_STAR = "LEVEL_STAR_{0}";
    static constexpr const char* KEY_TIP_COUNT = "GAME_TIP_COUNT";
    static constexpr const char* KEY_IS_EX_OPEN = "is_ex_open";
    static constexpr int DEFAUT_TIP_COUNT = 0;

    // ---------------------------------------------------------------- state
    EGameState gameState = EGameState::None;
    int curLevelId = 0;
    int CurLevelId() const { return curLevelId; }

    // Localized text of a key (title and description of level types).
    TextLookup textLookup = KeyAsText;

    void Awake() override;
    void Start() override;

    // ---------------------------------------------------------------- level catalogue
    LevelDataList easyLevelDataList, normalLevelDataList, hardLevelDataList, hellLevelDataList, exLevelDataList,
        exScaleDataList;
    std::deque<LevelData> levelDatas;  // owns the records, creation order; addresses stay valid
    int tempId = 1;
    eng::Color levelTypeColor_Easy, levelTypeColor_Normal, levelTypeColor_Hard, levelTypeColor_Hell,
        levelTypeColor_EX, levelTypeColor_EX_Scale;
    std::vector<ShopData> shopDatas;

    const std::deque<LevelData>& LevelDatas() const { return levelDatas; }
    const std::vector<ShopData>& ShopDatas() const { return shopDatas; }

    void InitLevelDatas();
    LevelData* CreateLevelData(int id, const std::string& pName);
    const LevelData* GetLevelData(int id) const;
    const LevelDataList* GetLevelDataList(LevelType levelType) const;
    int GetLevelTypeCount(LevelType levelType) const;
    static LevelType GetLevelTypeByID(int levelId);
    // The level a win leads to: id + 1 when the catalogue has it, else the first level of the type after
    // Easy, Normal and Hard; -1 when there is none.
    int GetNextLevelId(int levelId) const;
    eng::Color GetLevelTypeColor(LevelType levelType) const;
    std::string GetLevelTitle(LevelType levelType) const;
    std::string GetLevelTypeDesc(LevelType levelType) const;
    void InitShopDatas();
    static ShopData GetShopData(int id, int price, int count, const std::string& productID);

    // ---------------------------------------------------------------- progress store
    std::map<LevelType, int> maxLevelIdDic;
    std::map<int, float> clearTimeDic;
    std::map<int, bool> isGetTipDic;
    int tipCount = 0;
    bool isExOpen = false;
    float oldClearTime = 0;
    float newClearTime = 0;

    int TipCount() const { return tipCount; }

    void InitMaxLevel();
    // Stored progress read back as sound values: an unlock within its category's ids (`count` levels),
    // else the nearest one; a clear time within (0, kMaxClearTime], else 0 ("no time").
    static int SoundUnlock(LevelType t, int stored, int count);
    static constexpr float kMaxClearTime = 99999.99f;
    static float SoundClearTime(float stored);
    void InitTipCount();
    void InitClearTime();
    void InitIsGetTipDic();
    void SetMaxLevel(int levelId, LevelType levelType, bool force);
    bool IsLevelPass(LevelType lt, int levelId) const;
    bool IsLevelTypePass(LevelType lt) const;
    int GetLevelStar(int levelId) const;
    void SetLevelStar(int levelId, int star);
    int GetLevelTypePassCount(LevelType levelType) const;
    void UpdateClearTime(int id, float ctime);
    float GetClearTime(int id) const;
    float GetTotalClearTimeByLevelType(LevelType levelType) const;
    std::vector<float> GetClearTimeListByLevelType(LevelType levelType) const;
    bool IsLevelTypeHaveClearTimeAll(LevelType levelType) const;
    void UpdateGetTip(int id, bool getTip);
    bool IsGetTip(int id) const;
    void UseTip();
    void AddTipCount(int addCount);
    void OpenExLevel();
    void ResetGame();

    // ---------------------------------------------------------------- level lifecycle
    using LoadLevelCallBack = std::function<void()>;

    eng::Ref<GameLevel> curGameLevel;
    const LevelData* curLevelData = nullptr;
    double levelStartTime = 0;
    int curLevelFlagIndex = -1;
    float curFlagTime = 0;
    bool gameResult = false;
    float resultAnimationTime = 1;
    int adShowCountDown = 3;
    eng::Ref<UnitMovement> curUnit;
    eng::Ref<UnitAnimation> curUnitAnimation;
    eng::Ref<TargetCtrl> curTarget;
    eng::Ref<FollowCamera> followCamera;
    std::string normalSprite;

    bool GameResult() const { return gameResult; }
    // Loads level `levelId` from "WLevel/" + its asset name, places the unit and the goal, starts play.
    void LoadLevel(int levelId, LoadLevelCallBack callBack);
    void ResetCurLevel();
    void ReleaseCurLevel();
    // Ends the current run once: later calls for the same run do nothing. `by` names the caller for
    // the run report (lastEnd()).
    void GameOver(bool result, bool isSkip, EndBy by = {});
    void ShowResultPanel();
    void SetCurLevelFlag(int flagIndex) { curLevelFlagIndex = flagIndex; }
    void ClearLevelFlag() {
        curLevelFlagIndex = -1;
        curFlagTime = 0;
    }
    int CurLevelFlagKey() const { return curLevelFlagIndex; }
    // Whether the current run has already ended (the end of a run happens once).
    bool runEnded() const { return runEnded_; }
    // Whether the run can no longer be won or lost: it has ended, or its ending is under way.
    bool RunOver() const { return runEnded_ || gameState == EGameState::GameOver; }
    // How the last run ended; meaningful once runEnded().
    const RunEnd& lastEnd() const { return lastEnd_; }

    // Panels of the main scene. The panels of later parts (shop, information, tip, settings,
    // statistics, ...) are held by their base until their own classes exist.
    eng::Ref<StartPanel> startPanel;
    eng::Ref<LevelPanel> levelPanel;
    eng::Ref<PlayPanel> playPanel;
    eng::Ref<ResultPanel> resultPanel;
    eng::Ref<PausePanel> pausePanel;
    eng::Ref<TwoBtnPanel> twoBtnPanel;
    eng::Ref<AchievementPanel> achievementPanel;
    eng::Ref<AchievementPushPanel> achievementPushPanel;
    eng::Ref<BasePanelUI> protocolPanel, shopPanel, infoPanel, tipPanel, joinUsPanel, settingPnael, analysisPanel;

    // Panel switches.
    void ShowStartPanel();
    void ShowLevelPanel();
    void ShowPlayPanel();
    void ShowShopPanel();
    void ShowInfoPanel();
    void ShowTipPanel(const std::string& tip);

private:
    void ShowComeSoon();
    void ShowLevelControlButtons();
    void ReleaseControlButtons();
    void ShowResultPanels(bool result);
    bool runEnded_ = false;
    RunEnd lastEnd_;
    eng::Ref<eng::GameObject> levelCopy_;

public:
    // LoadLevel, ResetCurLevel, ReleaseCurLevel, GameOver, ShowResultPanel, the panel switches, the
    // checkpoint fields and the scene references (unit, goal, camera, panels) go here.
};
