/*
 * Passes one trigger on to the achievement counters, adding one to both chosen types. A type left
 * at None has no record and changes nothing, and the same open type in both fields is counted
 * twice.
 */
#include "game/EventAchievement.h"

#include "engine/reflect/Register.h"
#include "game/AchievementCtrl.h"

void EventAchievement::UpdateAchievement() {
    AchievementCtrl* ctrl = AchievementCtrl::Instance();
    if (!ctrl) return;
    ctrl->UpdateAchievementData(achievementType1, 1);
    ctrl->UpdateAchievementData(achievementType2, 1);
}

TARVO_REGISTER(RegisterEventAchievement) {
    eng::TypeBuilder<EventAchievement>("EventAchievement")
        .Doc("Counts achievementType1 and achievementType2 by one when UpdateAchievement is called.")
        .Field("achievementType1", &EventAchievement::achievementType1)
        .Field("achievementType2", &EventAchievement::achievementType2)
        .Method<&EventAchievement::UpdateAchievement>("UpdateAchievement");
}
