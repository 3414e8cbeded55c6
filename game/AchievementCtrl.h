#pragma once
// Keeps the achievement counters, completes achievements at their goal and persists both.
#include <deque>
#include <functional>
#include <map>

#include "foundation/Singleton.h"
#include "game/AchievementData.h"
#include "game/TextLookup.h"

class AchievementCtrl : public Singleton<AchievementCtrl> {
public:
    std::deque<AchievementData> dataList;  // display order; addresses stay valid
    std::map<AchievementType, AchievementData*> achievementDataDic;
    bool haveNew = false;

    // Localized name and condition texts ("ach_<Member>_name", "ach_<Member>_condition").
    TextLookup textLookup = KeyAsText;
    // Called with the record when an achievement completes (the achievement notice shows it).
    std::function<void(const AchievementData&)> showNotice;

    bool HaveNew() const { return haveNew; }
    void SetHaveNew(bool value);

    // Registers as the instance, so that HasInstance() answers for the scene's manager.
    void Awake() override { SetInstance(this); }
    void Init();
    void InitData();
    AchievementData& CreateAchievementData(AchievementType at, int conditionV);
    void UpdateAchievementData(AchievementType at, int addValue);
    const AchievementData* GetAchievementData(AchievementType at) const;
    // Every counter back to 0, nothing complete, no new-achievement marker (a deleted saved game).
    void ResetAll();
};
