#pragma once
// Level component: counts one or two achievements when a level trigger calls UpdateAchievement.
#include "engine/core/Component.h"
#include "game/AchievementData.h"

class EventAchievement : public eng::Component {
public:
    AchievementType achievementType1 = AchievementType::None;
    AchievementType achievementType2 = AchievementType::None;

    void UpdateAchievement();
};
