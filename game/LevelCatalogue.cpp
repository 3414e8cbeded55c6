/*
 * Holds the built-in list of levels as compile-time tables, together with the arithmetic that ties
 * level ids to level types. No id is written beside a name: it is the first id of the type plus
 * the name's place in its array. The table is handed out as a read-only view, while the name and
 * base functions work from the enum value alone and never consult it. The numbering is thus stated
 * twice, in the table's first ids and in the base calculation, and both must change together.
 * Nothing here changes at run time, so the functions can be called in any order.
 */
#include "game/LevelCatalogue.h"

#include <array>

namespace {
// Easy: 1..26
constexpr const char* kEasy[] = {
    "Level_EasyGuide1", "Level_EasyGuide2", "Level_Easy3Wall", "Level_EasyDownBrick", "Level_EasyAlphaPath",
    "Level_EasyPushBox", "Level_EasyTriggerButton1", "Level_EasyTriggerButton2", "Level_EasyTriggerButton3",
    "Level_EasyCloudSpine", "Level_EasyCloudSpine2", "Level_EasyJumpTriggerBox", "Level_EasyDownPath",
    "Level_EasyGoBack", "Level_EasyCloudPath", "Level_EasyOtherUp", "Level_EasyDragPath",
    "Level_EasyDragPahtAndCloudSpine", "Level_EasyPushPlayHideAllBtn", "Level_EasySpringCloudSpine",
    "Level_EasySpring", "Level_EasyClickBox", "Level_EasyPipe", "Level_EasyMonsterGang",
    "Level_EasyTriggerButtonMoreTime", "Level_EasyBottom2TopHideJump",
};
// Normal: 101..136
constexpr const char* kNormal[] = {
    "Level_NormalDownMap1", "Level_NormalPipe", "Level_NormalSpineBox", "Level_NormalMonsterKey",
    "Level_NormalFlyPan", "Level_NormalFlayPan2", "Level_Normal3Path", "Level_NormalDownUp",
    "Level_NormalDontTouchButton", "Level_NormalBottomHole", "Level_NormalMoreSpine", "Level_Normal2kindBox",
    "Level_NormalMoveCloud1", "Level_NormalJump2Button", "Level_NormalGoBack", "Level_NormalCloudPath",
    "Level_NormalSpringCloudPath", "Level_NormalPipeGroup", "Level_NormalDontCurious", "Level_NormalMonsterKey2",
    "Level_NormalMonsterGang", "Level_NormalGoBackFirst", "Level_NormalTriggerButton",
    "Level_NormalTriggerBoxAndCloud", "Level_NormalSpringHidePath", "Level_NormalOtherPath", "Level_NormalCloudPath2",
    "Level_Normal2Path", "Level_NormalJumpAndDown", "Level_NormalFireBox", "Level_NormalSpring",
    "Level_NormalSecretPath", "Level_NormalDoor", "Level_NormalDoor2", "Level_NormalDownBox", "Level_NormalSpine",
};
// Hard: 201..232
constexpr const char* kHard[] = {
    "Level_HardTrap", "Level_HardTrap2", "Level_HardPushButton", "Level_HardForward", "Level_HardDog",
    "Level_HardBug", "Level_HardCreateBox", "Level_HardJump", "Level_HardJumpCount", "Level_HardForward2",
    "Level_HardDoor", "Level_HardSpinePipe", "Level_HardMoreTrap", "Level_HardMovePipe", "Level_HardFlyPan",
    "Level_HardQuestionMark", "Level_HardGoBack", "Level_HardMorePipe", "Level_HardGoBack2", "Level_HardWH",
    "Level_HardDiving", "Level_HardAdown", "Level_HardAlphaPath", "Level_HardPathTrap", "Level_HardFireBall",
    "Level_HardWait", "Level_HardDark", "Level_HardNotReally", "Level_HardAlphaPath2", "Level_HardRightBtn",
    "Level_HardQuestionBox", "Level_HardExtrusion",
};
// Hell: 301..371
constexpr const char* kHell[] = {
    "Level_HellDraw", "Level_HellInBook2", "Level_HellSwitch", "Level_Hell2Button", "Level_HellDraw2",
    "Level_HellTrueAndFalse", "Level_HellQuestion", "Level_HellClock", "Level_HellTrap", "Level_HellUpDownSpine",
    "Level_HellLiftingPlatform", "Level_Hell3Wall", "Level_HellMHZ", "Level_Hell3Mark", "Level_HellFaceMonster",
    "Level_HellJumpPos", "Level_HellChicken", "Level_HellShowSpine", "Level_HellMoveSpine", "Level_Hell2Path",
    "Level_Hell2Path2", "Level_HellDragMap", "Level_HellNumber", "Level_HellSpineSquare", "Level_HellSpring",
    "Level_HellTransfer", "Level_HellChangeDir", "Level_HellLJ", "Level_HellJump", "Level_HellPause",
    "Level_HellMoveSpineMap", "Level_HellMoveSpineMap2", "Level_HellPressHideSpine", "Level_HellAutoJump",
    "Level_HellDragTip", "Level_HellClickBox", "Level_HellSpineTrap", "Level_HellRotatePath", "Level_HellPush",
    "Level_HellJumpRotate", "Level_HellNumber2", "Level_HellClickBoxDown", "Level_HellNumber3", "Level_HellTrap2",
    "Level_HellSanLian", "Level_HellTextPath", "Level_HellMemory", "Level_HellSpineTrap2", "Level_HellPressButton",
    "Level_HellTrap3", "Level_HellTrap4", "Level_HellPushPipe", "Level_HellSmallPotion", "Level_HellSpineTrap3",
    "Level_HellSpring1", "Level_HellBirdMovePath", "Level_HellMaze", "Level_HellBattery", "Level_HellButtons",
    "Level_HellNoLongPress", "Level_HellSpring2", "Level_HellSpring3", "Level_HellGoBack", "Level_HellTop",
    "Level_HellDownMap", "Level_HellOutside", "Level_HellCircleMaze", "Level_HellMathNumber", "Level_HellDragMap2",
    "Level_Hell5Fu", "Level_Template",
};
// EX: 401..436
constexpr const char* kEx[] = {
    "Level_IOS_EX1", "Level_IOS_EX2", "Level_IOS_EX3", "Level_IOS_EX4", "Level_IOS_EX5", "Level_IOS_EX6",
    "Level_IOS_EX7", "Level_IOS_EX8", "Level_IOS_EX9", "Level_IOS_EX10", "Level_IOS_EX11", "Level_IOS_EX12",
    "Level_IOS_EX13", "Level_IOS_EX14", "Level_IOS_EX15", "Level_IOS_EX16", "Level_IOS_EX17", "Level_IOS_EX18",
    "Level_IOS_EX19", "Level_IOS_EX20", "Level_IOS_EX21", "Level_IOS_EX22", "Level_IOS_EX23", "Level_IOS_EX24",
    "Level_IOS_EX25", "Level_IOS_EX26", "Level_IOS_EX27", "Level_IOS_EX28", "Level_IOS_EX29", "Level_IOS_EX30",
    "Level_IOS_EX31", "Level_IOS_EX32", "Level_IOS_EX33", "Level_IOS_EX34", "Level_IOS_EX35", "Level_Template",
};
// EX_SCALE: 501..516
constexpr const char* kExScale[] = {
    "Level_EX_SCALE1", "Level_EX_SCALE2", "Level_EX_SCALE3", "Level_EX_SCALE4", "Level_EX_SCALE5", "Level_EX_SCALE6",
    "Level_EX_SCALE7", "Level_EX_SCALE8", "Level_EX_SCALE9", "Level_EX_SCALE10", "Level_EX_SCALE11",
    "Level_EX_SCALE12", "Level_EX_SCALE13", "Level_EX_SCALE14", "Level_EX_SCALE15", "Level_Template",
};

// An id is firstId plus the array index: "Level_HardDoor" has index 10, so it is 201 + 10 = 211.
// Inserting or removing a name in the middle shifts every later id of that type, and stars and
// clear times, which are saved by id, would then belong to other levels. Add new names at the end,
// or put them in place of a closing "Level_Template", which takes up an id like any other entry. A
// type has room for 100 names: a 101st in Hard would get 301, the first id of Hell.
constexpr std::array<LevelCatalogueType, 6> kTable{{
    {LevelType::Easy, 1, kEasy},
    {LevelType::Normal, 101, kNormal},
    {LevelType::Hard, 201, kHard},
    {LevelType::Hell, 301, kHell},
    {LevelType::EX, 401, kEx},
    {LevelType::EX_SCALE, 501, kExScale},
}};
}  // namespace

// The view points at a constant with static lifetime, so callers may keep it for as long as the
// program runs, and nothing is copied.
std::span<const LevelCatalogueType> LevelCatalogueTable() { return kTable; }

// These names are more than display text: GameCtrl builds the store key of each type's unlock from
// them, so changing one makes the saved unlock unreachable. The switch has no default, which lets
// a compiler warn when a new enumerator is not handled.
std::string LevelTypeName(LevelType t) {
    switch (t) {
        case LevelType::Easy: return "Easy";
        case LevelType::Normal: return "Normal";
        case LevelType::Hard: return "Hard";
        case LevelType::Hell: return "Hell";
        case LevelType::EX: return "EX";
        case LevelType::EX_SCALE: return "EX_SCALE";
        case LevelType::None: return "None";
    }
    // Reached only by a value outside the enumerators listed, which is given as its number: 42
    // becomes "42".
    return std::to_string(int(t));
}

// The base is one less than the type's first id: enum value 2 gives 200, with ids from 201. This
// rests on the order of the enumerators, with None after the playable types; reordering them would
// renumber the types against the table.
int LevelTypeBase(LevelType t) {
    int i = int(t);
    // Failure has to be -1 and not 0, since 0 is the valid base of enum value 0. Callers therefore
    // test for a base below 0.
    return i >= 0 && i < int(LevelType::None) ? i * 100 : -1;
}

// Returns 0 for None and for values out of range. That cannot be mistaken for a level, as the
// lowest id this can give is 1.
int LevelTypeFirstId(LevelType t) {
    int base = LevelTypeBase(t);
    return base < 0 ? 0 : base + 1;
}
