#pragma once
// Achievements: which one, and one record per achievement (a counter with a goal).
#include <string>

// Numbers are stored in keys ("archieve{n}cur"); 25 stands for no achievement.
enum class AchievementType {
    DiscoverNewWorld = 0, FallIntoWater10 = 1, FallIntoWater50 = 2, TheFirst = 3, KnockWall = 4,
    DefeatedByCloud10 = 5, DefeatedByCloud50 = 6, DefeatedByPot10 = 7, DefeatedByPot50 = 8, KillAll1 = 9,
    KillAll2 = 10, LevelCompleteEasy = 11, LevelCompleteNormal = 12, KillGang100 = 13, KillMonsterKey100 = 14,
    Bored = 15, LevelCompleteHard = 16, LevelEasyTime = 17, LevelNormalTime = 18, LevelHardTime = 19,
    CuriousCat = 20, SneerGrass = 21, FeedFish = 22, PersonQuality = 23, KnockWall2 = 24, None = 25,
    KindnessHeart = 26, GroundStar = 27, OneTimePass = 28, NotDizzy = 29, Hiding = 30
};

// Member name; the number as text for a value outside the enumeration.
std::string AchievementTypeName(AchievementType t);

struct AchievementData {
    AchievementType achievementType = AchievementType::None;
    int conditionValue = 0;  // the goal
    std::string nameStr;
    std::string conditionStr;
    int curValue = 0;
    bool isComplete = false;
};
