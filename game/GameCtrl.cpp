/*
 * Prepares the game at start-up, builds the level catalogue and answers questions about levels by
 * id or type. Start installs the text lookups, fills the catalogue, runs the progress loaders and
 * then opens the start panel. The records live in levelDatas, and the list of each type holds
 * pointers to them, so the two are rebuilt together. An id also tells its type by its block of a
 * hundred, which GetLevelTypeByID and GetNextLevelId rely on.
 */
#include "game/GameCtrl.h"

#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "actors/FollowCamera.h"
#include "actors/UnitAnimation.h"
#include "actors/UnitMovement.h"
#include "gadgets/TargetCtrl.h"
#include "game/AchievementCtrl.h"
#include "game/LevelCatalogue.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "ui/AchievementPanel.h"
#include "ui/AchievementPushPanel.h"
#include "ui/LevelPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ResultPanel.h"
#include "ui/ProtocolPanel.h"
#include "ui/StartPanel.h"
#include "ui/TwoBtnPanel.h"
#include "shell/Main.h"
#include "channels/ChannelProfile.h"

// None and any number outside the enum both give "None".
const char* EGameStateName(EGameState s) {
    switch (s) {
        case EGameState::Menu: return "Menu";
        case EGameState::Game: return "Game";
        case EGameState::GameOver: return "GameOver";
        default: return "None";
    }
}

// ---------------------------------------------------------------- start-up

void GameCtrl::Awake() { SetInstance(this); }

namespace {
// Texts of the current language once the scene has a localization manager; the key itself without one.
std::string LocalizedText(const std::string& key) {
    // Looked up on every call, so a text asked for before the manager exists comes back as its
    // key, and later calls are translated.
    Localization* loc = Localization::HasInstance() ? Localization::Instance() : eng::W().FindObjectOfType<Localization>();
    return loc ? loc->GetString(key) : key;
}
}  // namespace

void GameCtrl::Start() {
    gameState = EGameState::Menu;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayMusic("BGM_DuJuanYuanWuQu", true, 0.3f);
    textLookup = LocalizedText;
    if (AchievementCtrl* ach = AchievementCtrl::Instance()) {
        // Has to come before Init, which copies the looked-up texts into the achievement records;
        // set later, the records would keep the bare keys.
        ach->textLookup = LocalizedText;
        ach->Init();
    }
    // The catalogue comes before the progress loaders and the start panel: until it is filled,
    // GetLevelTypeCount gives 0 and GetLevelData gives nullptr for every id.
    InitLevelDatas();
    InitShopDatas();
    InitMaxLevel();
    InitTipCount();
    InitClearTime();
    InitIsGetTipDic();
    ShowStartPanel();
    // Asked over the start panel, once, on the channels that require it.
    if (auto* protocol = dynamic_cast<ProtocolPanel*>(protocolPanel.get())) protocol->ShowProtocol(nullptr);
    isExOpen = eng::Prefs::GetInt(KEY_IS_EX_OPEN, 0) > 0;
    Main* main = Main::HasInstance() ? Main::Instance() : nullptr;
    // Sets only the first countdown of the session by channel; after an interstitial
    // ShowResultPanel starts again from 3. Without a Main the profile of channel None applies.
    adShowCountDown = ChannelProfile::Of(main ? main->channelType : EChannelType::None).interstitialCountdown;
}

// ---------------------------------------------------------------- level catalogue

void GameCtrl::InitLevelDatas() {
    // In LevelType order, as the table is.
    LevelDataList* lists[] = {&easyLevelDataList, &normalLevelDataList, &hardLevelDataList,
                              &hellLevelDataList, &exLevelDataList,     &exScaleDataList};
    for (LevelDataList* l : lists) l->clear();
    // The lists above point into this deque, so they must not outlive its contents.
    levelDatas.clear();
    for (const LevelCatalogueType& t : LevelCatalogueTable()) {
        // The type's number is the array index, Easy 0 to EX_SCALE 5. A table row of type None, 6,
        // would read past the end.
        LevelDataList& list = *lists[int(t.type)];
        tempId = t.firstId;
        // CreateLevelData moves tempId on by one at each call, so a row starting at 101 with three
        // names gets 101, 102 and 103. The order of names in the table thus fixes the ids, and
        // inserting a name renumbers those after it in the row.
        for (const char* name : t.assetNames) list.push_back(CreateLevelData(tempId, name));
    }
}

// Appends to the deque and returns the address of the new record, which stays valid while further
// levels are added. The id is stored as given; tempId advances whatever id was passed.
LevelData* GameCtrl::CreateLevelData(int id, const std::string& pName) {
    LevelData& d = levelDatas.emplace_back(LevelData{id, pName});
    ++tempId;
    return &d;
}

// Gives nullptr for an unknown id; GetNextLevelId uses that to find the end of a type, and
// LoadLevel to refuse a load.
const LevelData* GameCtrl::GetLevelData(int id) const {
    for (const LevelData& d : levelDatas)
        if (d.id == id) return &d;
    return nullptr;
}

// None and values outside the enum have no list and give nullptr, which callers must check;
// GetLevelTypeCount turns it into 0.
const GameCtrl::LevelDataList* GameCtrl::GetLevelDataList(LevelType levelType) const {
    switch (levelType) {
        case LevelType::Easy: return &easyLevelDataList;
        case LevelType::Normal: return &normalLevelDataList;
        case LevelType::Hard: return &hardLevelDataList;
        case LevelType::Hell: return &hellLevelDataList;
        case LevelType::EX: return &exLevelDataList;
        case LevelType::EX_SCALE: return &exScaleDataList;
        default: return nullptr;
    }
}

int GameCtrl::GetLevelTypeCount(LevelType levelType) const {
    const LevelDataList* l = GetLevelDataList(levelType);
    return l ? int(l->size()) : 0;
}

// Goes by the number alone and does not ask the catalogue: 7 is Easy, 150 Normal, 450 EX, and an
// id above 500 is EX_SCALE even if no such level exists.
LevelType GameCtrl::GetLevelTypeByID(int levelId) {
    if (levelId < 100) return LevelType::Easy;
    if (levelId > 100 && levelId < 200) return LevelType::Normal;
    if (levelId > 200 && levelId < 300) return LevelType::Hard;
    if (levelId > 300 && levelId < 400) return LevelType::Hell;
    if (levelId > 400 && levelId < 500) return LevelType::EX;
    if (levelId > 500) return LevelType::EX_SCALE;
    return LevelType::Easy;  // 100, 200, 300, 400 and 500
}

int GameCtrl::GetNextLevelId(int levelId) const {
    // Asking the catalogue, not a fixed count, lets a type grow without a change here.
    if (GetLevelData(levelId + 1)) return levelId + 1;
    int t = int(GetLevelTypeByID(levelId));
    // Easy is 0 and leads to 101, Normal is 1 and leads to 201, Hard is 2 and leads to 301. That
    // id is not looked up here, so a caller can receive one the catalogue lacks; LoadLevel then
    // logs it and returns.
    if (t <= int(LevelType::Hard)) return t * 100 + 101;
    return -1;
}

eng::Color GameCtrl::GetLevelTypeColor(LevelType levelType) const {
    switch (levelType) {
        case LevelType::Easy: return levelTypeColor_Easy;
        case LevelType::Normal: return levelTypeColor_Normal;
        case LevelType::Hard: return levelTypeColor_Hard;
        case LevelType::Hell: return levelTypeColor_Hell;
        case LevelType::EX: return levelTypeColor_EX;
        case LevelType::EX_SCALE: return levelTypeColor_EX_Scale;
        // Opaque red for None or a value outside the enum.
        default: return {1, 0, 0, 1};
    }
}

std::string GameCtrl::GetLevelTitle(LevelType levelType) const {
    switch (levelType) {
        case LevelType::Easy:
        case LevelType::Normal:
        case LevelType::Hard:
        case LevelType::Hell: return textLookup("gamename");
        case LevelType::EX:
        case LevelType::EX_SCALE: return textLookup("level_ex");
        default: return {};
    }
}

namespace {
EChannelType CurrentChannel() {
    // Tested before eng::W() can be reached, so a description can be asked for with no world
    // running and gets the text for channel None.
    if (!eng::World::Exists()) return EChannelType::None;
    // Main is created first and lives for the whole run; without one no channel applies.
    Main* m = Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
    return m ? m->channelType : EChannelType::None;
}
}  // namespace

std::string GameCtrl::GetLevelTypeDesc(LevelType levelType) const {
    switch (levelType) {
        case LevelType::Easy: return textLookup("level_easy");
        case LevelType::Normal: return textLookup("level_normal");
        case LevelType::Hard: return textLookup("level_hard");
        case LevelType::Hell: return textLookup("level_hell");
        // The only description whose text key depends on the channel.
        case LevelType::EX: return textLookup(ChannelProfile::Of(CurrentChannel()).exLevelText);
        case LevelType::EX_SCALE: return textLookup("level_ex_scale");
        default: return {};
    }
}

void GameCtrl::InitShopDatas() {
    // Emptied first so that a repeated call does not list the offer twice.
    shopDatas.clear();
    shopDatas.push_back(GetShopData(1, 0, 1, ""));
}

ShopData GameCtrl::GetShopData(int id, int price, int count, const std::string& productID) {
    return ShopData{id, price, count, productID};
}

// ---------------------------------------------------------------- level lifecycle
// LoadLevel, ResetCurLevel, ReleaseCurLevel, GameOver, ShowResultPanel and the panel switches go here.

// ---------------------------------------------------------------- registration

TARVO_REGISTER(RegisterGameCtrl) {
    // These pairs repeat the enum's numbers by hand and have to change with it. The same numbers
    // index the lists in InitLevelDatas and enter the sum in GetNextLevelId.
    eng::RegisterEnum<LevelType>("LevelType", {{"Easy", 0}, {"Normal", 1}, {"Hard", 2}, {"Hell", 3}, {"EX", 4},
                                               {"EX_SCALE", 5}, {"None", 6}});
    eng::RegisterEnum<EGameState>("EGameState", {{"None", 0}, {"Menu", 1}, {"Game", 2}, {"GameOver", 3}});
    // Each string is a name of its own, apart from the C++ member: renaming a member leaves its
    // registered name as it was until the string is edited too.
    eng::TypeBuilder<GameCtrl>("GameCtrl")
        .Order(-600)
        .Doc("Game state, level catalogue, the player's progress and the life of a level.")
        .Field("curUnit", &GameCtrl::curUnit)
        .Field("curUnitAnimation", &GameCtrl::curUnitAnimation)
        .Field("curTarget", &GameCtrl::curTarget)
        .Field("followCamera", &GameCtrl::followCamera)
        .Field("normalSprite", &GameCtrl::normalSprite)
        .Field("resultAnimationTime", &GameCtrl::resultAnimationTime)
        .Field("startPanel", &GameCtrl::startPanel)
        .Field("levelPanel", &GameCtrl::levelPanel)
        .Field("playPanel", &GameCtrl::playPanel)
        .Field("resultPanel", &GameCtrl::resultPanel)
        .Field("pausePanel", &GameCtrl::pausePanel)
        .Field("twoBtnPanel", &GameCtrl::twoBtnPanel)
        .Field("achievementPanel", &GameCtrl::achievementPanel)
        .Field("achievementPushPanel", &GameCtrl::achievementPushPanel)
        .Field("protocolPanel", &GameCtrl::protocolPanel)
        .Field("shopPanel", &GameCtrl::shopPanel)
        .Field("infoPanel", &GameCtrl::infoPanel)
        .Field("tipPanel", &GameCtrl::tipPanel)
        .Field("joinUsPanel", &GameCtrl::joinUsPanel)
        .Field("settingPnael", &GameCtrl::settingPnael)
        .Field("analysisPanel", &GameCtrl::analysisPanel)
        .Field("levelTypeColor_Easy", &GameCtrl::levelTypeColor_Easy)
        .Field("levelTypeColor_Normal", &GameCtrl::levelTypeColor_Normal)
        .Field("levelTypeColor_Hard", &GameCtrl::levelTypeColor_Hard)
        .Field("levelTypeColor_Hell", &GameCtrl::levelTypeColor_Hell)
        .Field("levelTypeColor_EX", &GameCtrl::levelTypeColor_EX)
        .Field("levelTypeColor_EX_Scale", &GameCtrl::levelTypeColor_EX_Scale)
        .Method<&GameCtrl::UseTip>("UseTip")
        .Method<&GameCtrl::AddTipCount>("AddTipCount")
        .Method<&GameCtrl::OpenExLevel>("OpenExLevel")
        .Method<&GameCtrl::ResetGame>("ResetGame")
        .Method<&GameCtrl::ResetCurLevel>("ResetCurLevel")
        .Method<&GameCtrl::ReleaseCurLevel>("ReleaseCurLevel")
        .Method<&GameCtrl::ShowStartPanel>("ShowStartPanel")
        .Method<&GameCtrl::ShowLevelPanel>("ShowLevelPanel")
        .Method<&GameCtrl::ShowPlayPanel>("ShowPlayPanel")
        .Method<&GameCtrl::ShowShopPanel>("ShowShopPanel")
        .Method<&GameCtrl::ShowInfoPanel>("ShowInfoPanel")
        .Method<&GameCtrl::ShowTipPanel>("ShowTipPanel");
}
