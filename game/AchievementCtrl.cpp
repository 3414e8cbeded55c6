/*
 * Builds one record per achievement from the goal table and the stored counters, then counts game
 * events against those records. Init has to run before any counting, because UpdateAchievementData
 * finds records only through achievementDataDic, whose pointers lead into dataList. Each new count
 * goes to Prefs at once, while completion is not stored: it is worked out again from counter and
 * goal whenever the records are built. Texts are copied into the records at the same moment, so
 * textLookup must be set before Init.
 */
#include "game/AchievementCtrl.h"

#include "game/SolutionDemo.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"

using eng::Prefs;

namespace {
constexpr const char* kKeyHaveNew = "archieveNew";

struct AchievementGoal {
    AchievementType type;
    int goal;
};

// Display order.
constexpr AchievementGoal kAchievements[] = {
    {AchievementType::DiscoverNewWorld, 1},   {AchievementType::FallIntoWater10, 10},
    {AchievementType::FallIntoWater50, 50},   {AchievementType::TheFirst, 1},
    {AchievementType::KnockWall, 1},          {AchievementType::DefeatedByCloud10, 10},
    {AchievementType::DefeatedByCloud50, 50}, {AchievementType::DefeatedByPot10, 10},
    {AchievementType::DefeatedByPot50, 50},   {AchievementType::KillAll1, 1},
    {AchievementType::KillAll2, 1},           {AchievementType::LevelCompleteEasy, 1},
    {AchievementType::LevelCompleteNormal, 1}, {AchievementType::LevelCompleteHard, 1},
    {AchievementType::KillGang100, 100},      {AchievementType::KillMonsterKey100, 100},
    {AchievementType::Bored, 1},              {AchievementType::LevelEasyTime, 1},
    {AchievementType::LevelNormalTime, 1},    {AchievementType::LevelHardTime, 1},
    {AchievementType::CuriousCat, 1},         {AchievementType::SneerGrass, 1},
    {AchievementType::FeedFish, 1},           {AchievementType::PersonQuality, 1},
    {AchievementType::KnockWall2, 1},         {AchievementType::KindnessHeart, 1},
    {AchievementType::GroundStar, 1},         {AchievementType::OneTimePass, 1},
    {AchievementType::NotDizzy, 1},           {AchievementType::Hiding, 1},
};

// Indexed by the enum's number, not by display order: LevelCompleteHard is 16 and so follows
// Bored, and None fills slot 25 to keep KindnessHeart at 26. A name inserted in the middle would
// shift the text keys and the registered values after it.
constexpr const char* kNames[] = {
    "DiscoverNewWorld", "FallIntoWater10", "FallIntoWater50", "TheFirst", "KnockWall", "DefeatedByCloud10",
    "DefeatedByCloud50", "DefeatedByPot10", "DefeatedByPot50", "KillAll1", "KillAll2", "LevelCompleteEasy",
    "LevelCompleteNormal", "KillGang100", "KillMonsterKey100", "Bored", "LevelCompleteHard", "LevelEasyTime",
    "LevelNormalTime", "LevelHardTime", "CuriousCat", "SneerGrass", "FeedFish", "PersonQuality", "KnockWall2",
    "None", "KindnessHeart", "GroundStar", "OneTimePass", "NotDizzy", "Hiding",
};

// The number is part of the key, FallIntoWater50 giving "archieve2cur", so renumbering the enum
// would hand a player's counters to other achievements.
std::string CounterKey(AchievementType at) { return "archieve" + std::to_string(int(at)) + "cur"; }
}  // namespace

std::string AchievementTypeName(AchievementType t) {
    int i = int(t);
    if (i >= 0 && i < int(std::size(kNames))) return kNames[i];
    return std::to_string(i);
}

void AchievementCtrl::SetHaveNew(bool value) {
    haveNew = value;
    Prefs::SetInt(kKeyHaveNew, value ? 1 : 0);
}

void AchievementCtrl::Init() {
    haveNew = Prefs::GetInt(kKeyHaveNew, 0) > 0;
    InitData();
}

// Both containers are emptied together, since clearing the deque leaves the map's pointers
// dangling. Appending to a deque keeps earlier elements in place, which lets the map hold
// addresses while the list is still growing.
void AchievementCtrl::InitData() {
    achievementDataDic.clear();
    dataList.clear();
    for (const AchievementGoal& a : kAchievements) achievementDataDic[a.type] = &CreateAchievementData(a.type, a.goal);
}

AchievementData& AchievementCtrl::CreateAchievementData(AchievementType at, int conditionV) {
    AchievementData d;
    d.achievementType = at;
    d.conditionValue = conditionV;
    std::string member = AchievementTypeName(at);
    d.nameStr = textLookup("ach_" + member + "_name");
    d.conditionStr = textLookup("ach_" + member + "_condition");
    d.curValue = Prefs::GetInt(CounterKey(at), 0);
    // With a goal of 50, a stored 49 loads as open and 50 as complete. A goal lowered in the table
    // therefore completes at the next load, without a notice.
    d.isComplete = d.curValue >= conditionV;
    return dataList.emplace_back(std::move(d));
}

const AchievementData* AchievementCtrl::GetAchievementData(AchievementType at) const {
    auto it = achievementDataDic.find(at);
    return it == achievementDataDic.end() ? nullptr : it->second;
}

void AchievementCtrl::UpdateAchievementData(AchievementType at, int addValue) {
    if (SolutionDemo::Running()) return;  // a demonstration earns nothing
    auto it = achievementDataDic.find(at);
    std::string member = AchievementTypeName(at);
    if (it == achievementDataDic.end()) {
        // Counting None is routine (an event naming one achievement only); other values are faults.
        eng::Log::Error("该类型没有初始化数据 ： " + member, at != AchievementType::None);
        return;
    }
    AchievementData& d = *it->second;
    // A finished counter stays where it is, so the flag and the notice below happen once per
    // completion.
    if (d.isComplete) {
        eng::Log::Info("成就已经达成,无需添加 ：" + member);
        return;
    }
    eng::Log::Info("成就添加数量 ：" + member);
    d.curValue += addValue;
    Prefs::SetInt(CounterKey(at), d.curValue);
    if (d.curValue >= d.conditionValue) {
        d.isComplete = true;
        SetHaveNew(true);
        // Called last, so the callback sees a record already complete and a marker already stored.
        if (showNotice) showNotice(d);
    }
}

void AchievementCtrl::ResetAll() {
    Prefs::BeginBatch();
    // Walks the goal table instead of dataList, so the stored counters are cleared even when no
    // records have been built yet.
    for (const AchievementGoal& a : kAchievements) Prefs::SetInt(CounterKey(a.type), 0);
    for (AchievementData& d : dataList) {
        d.curValue = 0;
        d.isComplete = false;
    }
    SetHaveNew(false);
    Prefs::EndBatch();
}

TARVO_REGISTER(RegisterAchievementCtrl) {
    std::vector<std::pair<std::string, int>> members;
    for (int i = 0; i < int(std::size(kNames)); ++i) members.emplace_back(kNames[i], i);
    eng::RegisterEnum<AchievementType>("AchievementType", std::move(members));
    eng::TypeBuilder<AchievementCtrl>("AchievementCtrl").Doc("Achievement counters, goals and the new-achievement flag.");
}
