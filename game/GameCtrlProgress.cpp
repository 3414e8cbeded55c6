// The player's progress: unlocks, stars, best clear times, tips and the extra-levels flag.
// Every change is written to the store in the same call; only the stars are not mirrored in memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "ads/SDKManagerV2.h"
#include "ads/UmengSDK.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/EventManager.h"
#include "game/GameCtrl.h"

using eng::Prefs;

namespace {
constexpr LevelType kLevelTypes[] = {LevelType::Easy, LevelType::Normal, LevelType::Hard,
                                     LevelType::Hell, LevelType::EX,     LevelType::EX_SCALE};

// Replaces the first "{0}" only: "cleartime{0}" with 12 gives "cleartime12". A format without the
// mark comes back unchanged, so all values would then share one key.
std::string Key(std::string_view format, std::string_view value) {
    std::string k(format);
    size_t at = k.find("{0}");
    if (at != std::string::npos) k.replace(at, 3, value);
    return k;
}
std::string Key(std::string_view format, int value) { return Key(format, std::to_string(value)); }

std::string ClearTimeKey(int id) { return Key("cleartime{0}", id); }
std::string GetTipKey(int id) { return Key("isgettip{0}", id); }

// The unlock a new player starts with. Easy, EX and EX_SCALE have their first level open; the
// others get 0, which lies below all their ids, so nothing in them is open.
int DefaultMaxLevel(LevelType t) {
    switch (t) {
        case LevelType::Easy: return 1;
        case LevelType::EX: return 401;
        case LevelType::EX_SCALE: return 501;
        default: return 0;
    }
}

// Two decimals, ties to the even neighbour, computed in double precision.
float RoundClearTime(float t) {
    // 0.125 becomes 12.5: the floor 12 is even, so the tie stays down and gives 0.12. 0.375
    // becomes 37.5: the floor 37 is odd, so it goes up and gives 0.38.
    double v = double(t) * 100.0;
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return float(f / 100.0);
}

void PushTipCountChanged() {
    if (auto* bus = VeskEvent::EventManager::Instance()) bus->PushEvent("Event_Update_Tip_Count", nullptr, {});
}
}  // namespace

// Brings a stored unlock into the range its type allows. With base 200 and 32 levels, 201 to 233
// pass unchanged, 150 falls back to the default and 999 is cut to 233. A type without a base gets
// its default.
int GameCtrl::SoundUnlock(LevelType t, int stored, int count) {
    const int def = DefaultMaxLevel(t), base = LevelTypeBase(t);
    if (stored == def || base < 0) return def;
    // Past the last level of the category (all of them won) at most; 64-bit so no sum overflows.
    const int64_t first = int64_t(base) + 1, last = int64_t(base) + std::max(count, 0) + 1;
    if (stored < first) return def;
    return int(std::min<int64_t>(stored, last));
}

// NaN, infinities, negatives and times above kMaxClearTime all become 0, the value that means "no
// time yet" throughout this class.
float GameCtrl::SoundClearTime(float stored) { return std::isfinite(stored) && stored > 0 && stored <= kMaxClearTime ? stored : 0; }

// Rebuilds the unlock table from the store. A key that exists is read with two different defaults:
// if the answers differ, the default came back both times, so the value has another type. The
// corrected unlock goes into memory only; the stored one stays until SetMaxLevel writes it.
void GameCtrl::InitMaxLevel() {
    maxLevelIdDic.clear();
    for (LevelType t : kLevelTypes) {
        const std::string key = Key(KEY_CUR_GAME_LEVEL, LevelTypeName(t));
        const int stored = Prefs::GetInt(key, DefaultMaxLevel(t));
        // A value of another type reads as the default; it is named all the same.
        const bool otherType = Prefs::HasKey(key) && Prefs::GetInt(key, 1) != Prefs::GetInt(key, 2);
        const int sound = SoundUnlock(t, stored, GetLevelTypeCount(t));
        if (sound != stored || otherType)
            eng::Log::Error("progress: " + key + " held " + (otherType ? std::string("a value of another type") : std::to_string(stored)) +
                            "; read as " + std::to_string(sound));
        maxLevelIdDic[t] = sound;
    }
}

void GameCtrl::InitTipCount() { tipCount = Prefs::GetInt(KEY_TIP_COUNT, DEFAUT_TIP_COUNT); }

void GameCtrl::InitClearTime() {
    clearTimeDic.clear();
    for (const LevelData& d : levelDatas) {
        const float stored = Prefs::GetFloat(ClearTimeKey(d.id), 0);
        const float sound = SoundClearTime(stored);
        // NaN compares unequal to everything, so a stored NaN is reported here too.
        if (!(sound == stored))
            eng::Log::Error("progress: " + ClearTimeKey(d.id) + " held " + std::to_string(stored) + " seconds; read as no time");
        clearTimeDic[d.id] = sound;
    }
}

void GameCtrl::InitIsGetTipDic() {
    isGetTipDic.clear();
    for (const LevelData& d : levelDatas) isGetTipDic[d.id] = Prefs::GetInt(GetTipKey(d.id), 0) > 0;
}

// Raises the unlock of a type; an equal or lower id is ignored unless force is set, which is how
// ResetGame can lower it. The type needs an entry already, as InitMaxLevel makes for the six
// playable types.
void GameCtrl::SetMaxLevel(int levelId, LevelType levelType, bool force) {
    auto it = maxLevelIdDic.find(levelType);
    if (it == maxLevelIdDic.end()) {
        eng::Log::Error("SetMaxLevel: no unlock is kept for level type " + LevelTypeName(levelType));
        return;
    }
    if (!force && it->second >= levelId) return;
    it->second = levelId;
    Prefs::SetInt(Key(KEY_CUR_GAME_LEVEL, LevelTypeName(levelType)), levelId);
    if (UmengSDK* um = SDKManagerV2::Analytics()) um->PlayerLevel(levelId);
}

// Compares with the highest unlocked id, so that newest level itself counts as well. A type
// without an entry counts as 0.
bool GameCtrl::IsLevelPass(LevelType lt, int levelId) const {
    auto it = maxLevelIdDic.find(lt);
    return (it == maxLevelIdDic.end() ? 0 : it->second) >= levelId;
}

// With base 200 and 32 levels this turns true once the unlock reaches 232.
bool GameCtrl::IsLevelTypePass(LevelType lt) const {
    int base = LevelTypeBase(lt);
    if (base < 0) return false;
    auto it = maxLevelIdDic.find(lt);
    int maxId = it == maxLevelIdDic.end() ? 0 : it->second;
    return maxId - base >= GetLevelTypeCount(lt);
}

int GameCtrl::GetLevelStar(int levelId) const { return Prefs::GetInt(Key(KEY_LEVEL_STAR, levelId), 0); }

// Keeps the best result only. Lowering a star count has to go past this method, as ResetGame does
// by writing to the store directly.
void GameCtrl::SetLevelStar(int levelId, int star) {
    if (star > GetLevelStar(levelId)) Prefs::SetInt(Key(KEY_LEVEL_STAR, levelId), star);
}

int GameCtrl::GetLevelTypePassCount(LevelType levelType) const {
    const LevelDataList* list = GetLevelDataList(levelType);
    if (!list) return 0;
    int n = 0;
    for (const LevelData* d : *list)
        if (GetLevelStar(d->id) > 0) ++n;
    return n;
}

// The time is rounded before the comparison, so a run that lands on the same hundredth as the best
// is no new record. newClearTime is set even when the record stands; a time of 0 or less changes
// nothing. A best of 0 means none yet, so the first time is taken.
void GameCtrl::UpdateClearTime(int id, float ctime) {
    if (ctime <= 0) return;
    newClearTime = RoundClearTime(ctime);
    float best = GetClearTime(id);
    if (newClearTime < best || best == 0) {
        clearTimeDic[id] = newClearTime;
        Prefs::SetFloat(ClearTimeKey(id), newClearTime);
    }
}

float GameCtrl::GetClearTime(int id) const {
    auto it = clearTimeDic.find(id);
    return it == clearTimeDic.end() ? 0 : it->second;
}

// Levels without a time add 0, so the sum covers the whole type only when
// IsLevelTypeHaveClearTimeAll holds.
float GameCtrl::GetTotalClearTimeByLevelType(LevelType levelType) const {
    float sum = 0;
    if (const LevelDataList* list = GetLevelDataList(levelType))
        for (const LevelData* d : *list) sum += GetClearTime(d->id);
    return sum;
}

// One entry per level in list order, with 0 where there is no time, so positions match the level
// list.
std::vector<float> GameCtrl::GetClearTimeListByLevelType(LevelType levelType) const {
    std::vector<float> out;
    if (const LevelDataList* list = GetLevelDataList(levelType)) {
        out.reserve(list->size());
        for (const LevelData* d : *list) out.push_back(GetClearTime(d->id));
    }
    return out;
}

// The first level without a time decides the answer. A type with no list, or an empty one, gives
// true.
bool GameCtrl::IsLevelTypeHaveClearTimeAll(LevelType levelType) const {
    if (const LevelDataList* list = GetLevelDataList(levelType))
        for (const LevelData* d : *list)
            if (!(GetClearTime(d->id) > 0)) return false;
    return true;
}

// Passing false changes memory only: a stored 1 stays, and InitIsGetTipDic reads it back as true.
// An id missing from the table is not added to it, though true is still stored.
void GameCtrl::UpdateGetTip(int id, bool getTip) {
    auto it = isGetTipDic.find(id);
    if (it != isGetTipDic.end()) it->second = getTip;
    if (getTip) Prefs::SetInt(GetTipKey(id), 1);
}

bool GameCtrl::IsGetTip(int id) const {
    auto it = isGetTipDic.find(id);
    return it != isGetTipDic.end() && it->second;
}

// The new count is in memory and in the store before the event goes out, so a listener that reads
// it gets the current value.
void GameCtrl::UseTip() {
    --tipCount;  // no lower bound
    Prefs::SetInt(KEY_TIP_COUNT, tipCount);
    PushTipCountChanged();
}

void GameCtrl::AddTipCount(int addCount) {
    tipCount += addCount;
    Prefs::SetInt(KEY_TIP_COUNT, tipCount);
    PushTipCountChanged();
}

void GameCtrl::OpenExLevel() {
    Prefs::SetInt(KEY_IS_EX_OPEN, 1);
    isExOpen = true;
}

// Resets the four basic types and the stars of all loaded levels. The EX and EX_SCALE unlocks,
// clear times, tips and the extra-levels flag stay. Force is needed because SetMaxLevel otherwise
// refuses to go down. BeginBatch and EndBatch must stay paired, so do not return between them.
void GameCtrl::ResetGame() {
    Prefs::BeginBatch();
    SetMaxLevel(1, LevelType::Easy, true);
    SetMaxLevel(0, LevelType::Normal, true);
    SetMaxLevel(0, LevelType::Hard, true);
    SetMaxLevel(0, LevelType::Hell, true);
    for (const LevelData& d : levelDatas) Prefs::SetInt(Key(KEY_LEVEL_STAR, d.id), 0);
    Prefs::EndBatch();
}
