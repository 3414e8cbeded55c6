/*
 * Checks the achievement counters from their table to their stored values. The fixture starts
 * AchievementCtrl with a fake text lookup and a notice hook, and keeps log lines and notices in
 * vectors, so a test can compare what was counted, announced, logged and written to Prefs. Reboot
 * starts the controller again to show what is read back from the store. The last tests reach the
 * same counters through EventAchievement, first directly and then from a level file whose trigger
 * event is bound to it.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "foundation/Events.h"
#include "game/AchievementCtrl.h"
#include "game/EventAchievement.h"
#include "test_progress_fixture.h"

using eng::Prefs;

namespace {
// Display order with numbers and goals.
struct Row {
    AchievementType type;
    const char* member;
    int number, goal;
};
// The order here is the one expected of dataList and is not the numeric one: LevelCompleteHard has
// number 16 but stands between 12 and 13. Number 25 is missing because it belongs to None, which
// has no record. The numbers are part of the store keys, so changing one would detach saved
// progress.
constexpr Row kRows[] = {
    {AchievementType::DiscoverNewWorld, "DiscoverNewWorld", 0, 1},
    {AchievementType::FallIntoWater10, "FallIntoWater10", 1, 10},
    {AchievementType::FallIntoWater50, "FallIntoWater50", 2, 50},
    {AchievementType::TheFirst, "TheFirst", 3, 1},
    {AchievementType::KnockWall, "KnockWall", 4, 1},
    {AchievementType::DefeatedByCloud10, "DefeatedByCloud10", 5, 10},
    {AchievementType::DefeatedByCloud50, "DefeatedByCloud50", 6, 50},
    {AchievementType::DefeatedByPot10, "DefeatedByPot10", 7, 10},
    {AchievementType::DefeatedByPot50, "DefeatedByPot50", 8, 50},
    {AchievementType::KillAll1, "KillAll1", 9, 1},
    {AchievementType::KillAll2, "KillAll2", 10, 1},
    {AchievementType::LevelCompleteEasy, "LevelCompleteEasy", 11, 1},
    {AchievementType::LevelCompleteNormal, "LevelCompleteNormal", 12, 1},
    {AchievementType::LevelCompleteHard, "LevelCompleteHard", 16, 1},
    {AchievementType::KillGang100, "KillGang100", 13, 100},
    {AchievementType::KillMonsterKey100, "KillMonsterKey100", 14, 100},
    {AchievementType::Bored, "Bored", 15, 1},
    {AchievementType::LevelEasyTime, "LevelEasyTime", 17, 1},
    {AchievementType::LevelNormalTime, "LevelNormalTime", 18, 1},
    {AchievementType::LevelHardTime, "LevelHardTime", 19, 1},
    {AchievementType::CuriousCat, "CuriousCat", 20, 1},
    {AchievementType::SneerGrass, "SneerGrass", 21, 1},
    {AchievementType::FeedFish, "FeedFish", 22, 1},
    {AchievementType::PersonQuality, "PersonQuality", 23, 1},
    {AchievementType::KnockWall2, "KnockWall2", 24, 1},
    {AchievementType::KindnessHeart, "KindnessHeart", 26, 1},
    {AchievementType::GroundStar, "GroundStar", 27, 1},
    {AchievementType::OneTimePass, "OneTimePass", 28, 1},
    {AchievementType::NotDizzy, "NotDizzy", 29, 1},
    {AchievementType::Hiding, "Hiding", 30, 1},
};

class AchievementTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // Set before Boot so that lines logged during Init are captured as well.
        eng::Log::SetSink([this](eng::LogLevel lv, std::string_view m) { lines.emplace_back(lv, std::string(m)); });
        Boot();
    }
    void TearDown() override {
        // The sink holds this, so it has to be taken out before the fixture object goes away.
        eng::Log::SetSink({});
        GameDataTest::TearDown();
    }
    void Boot() {
        ach = AchievementCtrl::Instance();
        // Both hooks are in place before Init, so the texts it looks up come out as "T(key)" and
        // show which key was asked for.
        ach->textLookup = [](const std::string& k) { return "T(" + k + ")"; };
        ach->showNotice = [this](const AchievementData& d) { notices.push_back(d.achievementType); };
        ach->Init();
    }
    // The pointer is fetched and the hooks are set anew after the restart. lines and notices are
    // not cleared, so counts taken later include what happened before it.
    void Reboot() {
        Restart();
        Boot();
    }
    int Count(eng::LogLevel lv, const std::string& line) const {
        int n = 0;
        // Level and whole text must both match; each match adds 1.
        for (auto& [l, m] : lines) n += l == lv && m == line;
        return n;
    }
    const AchievementData& Data(AchievementType t) const {
        const AchievementData* d = ach->GetAchievementData(t);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The empty record lets the test go on to report its failure instead of following a
        // null pointer.
        EXPECT_NE(d, nullptr);
        static const AchievementData none;
        return d ? *d : none;
    }

    AchievementCtrl* ach = nullptr;
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    std::vector<AchievementType> notices;
};
}  // namespace

TEST_F(AchievementTest, RecordsInDisplayOrderWithNumbersGoalsAndTexts) {
    // The sizes must agree before the loop below uses the same index for both lists.
    ASSERT_EQ(ach->dataList.size(), std::size(kRows));
    EXPECT_EQ(ach->achievementDataDic.size(), std::size(kRows));
    EXPECT_EQ(int(AchievementType::None), 25);
    EXPECT_EQ(AchievementTypeName(AchievementType::None), "None");
    EXPECT_EQ(ach->GetAchievementData(AchievementType::None), nullptr);
    const eng::EnumInfo* e = eng::TypeRegistry::Get().FindEnum("AchievementType");
    ASSERT_NE(e, nullptr);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        SCOPED_TRACE(r.member);
        const AchievementData& d = ach->dataList[i];
        EXPECT_EQ(d.achievementType, r.type);
        EXPECT_EQ(int(r.type), r.number);
        EXPECT_EQ(AchievementTypeName(r.type), r.member);
        // Starts at -1 because 0 is a real number here, that of DiscoverNewWorld, and a failed
        // lookup must not look like it.
        int v = -1;
        EXPECT_TRUE(e->ValueOf(r.member, v));
        EXPECT_EQ(v, r.number);
        EXPECT_EQ(d.conditionValue, r.goal);
        // For KnockWall the expected name is "T(ach_KnockWall_name)": the key is built from the
        // member name, not the number.
        EXPECT_EQ(d.nameStr, std::string("T(ach_") + r.member + "_name)");
        EXPECT_EQ(d.conditionStr, std::string("T(ach_") + r.member + "_condition)");
        EXPECT_EQ(d.curValue, 0);
        EXPECT_FALSE(d.isComplete);
        // Compares addresses: the dictionary has to point at the list's own element, so that a
        // change made through one is seen through the other.
        EXPECT_EQ(ach->achievementDataDic.at(r.type), &d);
    }
    EXPECT_FALSE(ach->HaveNew());
}

TEST_F(AchievementTest, TenthFallCompletesTheTenCounterOnly) {
    for (int i = 1; i <= 10; ++i) {
        ach->UpdateAchievementData(AchievementType::FallIntoWater10, 1);
        ach->UpdateAchievementData(AchievementType::FallIntoWater50, 1);
        // False for the first nine rounds and true at the tenth, so completing one step early or
        // late fails, with the round printed.
        EXPECT_EQ(Data(AchievementType::FallIntoWater10).isComplete, i == 10) << i;
    }
    EXPECT_EQ(Count(eng::LogLevel::Info, "成就添加数量 ：FallIntoWater10"), 10);
    EXPECT_EQ(notices, std::vector<AchievementType>{AchievementType::FallIntoWater10});
    EXPECT_TRUE(ach->HaveNew());
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("archieveNew", -1), 1);
    // The key holds the achievement's number: FallIntoWater10 is 1, so its counter is
    // "archieve1cur".
    EXPECT_EQ(Prefs::GetInt("archieve1cur", -1), 10);
    EXPECT_EQ(Data(AchievementType::FallIntoWater50).curValue, 10);
    EXPECT_FALSE(Data(AchievementType::FallIntoWater50).isComplete);

    // The 11th: nothing more for the ten-counter, one more for the fifty-counter.
    ach->UpdateAchievementData(AchievementType::FallIntoWater10, 1);
    ach->UpdateAchievementData(AchievementType::FallIntoWater50, 1);
    EXPECT_EQ(Count(eng::LogLevel::Info, "成就已经达成,无需添加 ：FallIntoWater10"), 1);
    // A completed counter is frozen: the eleventh call only logs that the goal was reached, and
    // neither the value nor the store moves past 10.
    EXPECT_EQ(Data(AchievementType::FallIntoWater10).curValue, 10);
    EXPECT_EQ(Prefs::GetInt("archieve1cur", -1), 10);
    EXPECT_EQ(Data(AchievementType::FallIntoWater50).curValue, 11);
    EXPECT_EQ(Prefs::GetInt("archieve2cur", -1), 11);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(AchievementTest, LargeStepsCompleteAtOrPastTheGoal) {
    // The running totals are 60, 99 and 104 against a goal of 100, so 99 must not complete.
    const std::pair<int, bool> steps[] = {{60, false}, {39, false}, {5, true}};
    for (auto [add, done] : steps) {
        ach->UpdateAchievementData(AchievementType::KillGang100, add);
        EXPECT_EQ(Data(AchievementType::KillGang100).isComplete, done) << add;
    }
    // The overshoot is kept, not cut to the goal, and is stored the same way.
    EXPECT_EQ(Data(AchievementType::KillGang100).curValue, 104);
    EXPECT_EQ(Prefs::GetInt("archieve13cur", -1), 104);
}

TEST_F(AchievementTest, NoRecordIsAnErrorAndChangesNothing) {
    ach->UpdateAchievementData(AchievementType::None, 1);
    // 77 matches no member, so its error line shows the bare number where None shows its name.
    ach->UpdateAchievementData(AchievementType(77), 1);
    EXPECT_EQ(Count(eng::LogLevel::Error, "该类型没有初始化数据 ： None"), 1);
    EXPECT_EQ(Count(eng::LogLevel::Error, "该类型没有初始化数据 ： 77"), 1);
    // A refused update must leave the store without a single key, which also means that Init alone
    // writes nothing.
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_FALSE(ach->HaveNew());
    EXPECT_TRUE(notices.empty());
}

TEST_F(AchievementTest, CountersAndFlagSurviveARestart) {
    for (int i = 0; i < 3; ++i) ach->UpdateAchievementData(AchievementType::DefeatedByPot10, 1);
    ach->UpdateAchievementData(AchievementType::KnockWall2, 1);
    Reboot();
    EXPECT_TRUE(ach->HaveNew());
    EXPECT_EQ(Data(AchievementType::DefeatedByPot10).curValue, 3);
    EXPECT_FALSE(Data(AchievementType::DefeatedByPot10).isComplete);
    EXPECT_EQ(Data(AchievementType::KnockWall2).curValue, 1);
    EXPECT_TRUE(Data(AchievementType::KnockWall2).isComplete);
    // Completion has to hold after the restart too: this call must be refused, not counted as a
    // second hit.
    ach->UpdateAchievementData(AchievementType::KnockWall2, 1);
    EXPECT_EQ(Count(eng::LogLevel::Info, "成就已经达成,无需添加 ：KnockWall2"), 1);

    ach->SetHaveNew(false);  // the achievement panel opened
    EXPECT_EQ(Prefs::GetInt("archieveNew", -1), 0);
    Reboot();
    EXPECT_FALSE(ach->HaveNew());
    // Clearing the flag concerns only the "new" mark; the counters keep their values.
    EXPECT_EQ(Data(AchievementType::DefeatedByPot10).curValue, 3);
}

TEST_F(AchievementTest, StoredCounterAtTheGoalIsComplete) {
    // Written after the first Init, so these values count only once Reboot reads them. Key 7 has a
    // goal of 10 and is met exactly; key 8 has a goal of 50 and stays open at 9. No completion
    // mark is stored, so the state must follow from the counter.
    Prefs::SetInt("archieve7cur", 10);
    Prefs::SetInt("archieve8cur", 9);
    Prefs::SetInt("archieve25cur", 5);  // None has no record
    Reboot();
    EXPECT_TRUE(Data(AchievementType::DefeatedByPot10).isComplete);
    EXPECT_FALSE(Data(AchievementType::DefeatedByPot50).isComplete);
    EXPECT_EQ(Data(AchievementType::DefeatedByPot50).curValue, 9);
    EXPECT_EQ(ach->GetAchievementData(AchievementType::None), nullptr);
}

TEST_F(AchievementTest, EventAchievementCountsBothTypes) {
    auto* ev = world->CreateObject("Event")->AddComponent<EventAchievement>();
    EXPECT_EQ(ev->achievementType1, AchievementType::None);
    EXPECT_EQ(ev->achievementType2, AchievementType::None);
    ev->achievementType1 = AchievementType::Bored;
    ev->UpdateAchievement();
    EXPECT_TRUE(Data(AchievementType::Bored).isComplete);
    EXPECT_EQ(notices, std::vector<AchievementType>{AchievementType::Bored});
    // The second type was left at None, and it is still passed on: one error line shows that
    // UpdateAchievement does not skip it.
    EXPECT_EQ(Count(eng::LogLevel::Error, "该类型没有初始化数据 ： None"), 1);
}

namespace {
// A level trigger stand-in: fires its event when asked.
class TestAchievementTrigger : public eng::Component {
public:
    VoidEvent m_voidEvent;
    void Fire() { m_voidEvent.Invoke(); }
};
// Registration under this name lets the level file below create the component and fill its
// m_voidEvent field.
TARVO_REGISTER(RegisterTestAchievementTrigger) {
    eng::TypeBuilder<TestAchievementTrigger>("TestAchievementTrigger").Field("m_voidEvent", &TestAchievementTrigger::m_voidEvent);
}
}  // namespace

TEST_F(AchievementTest, LevelFilesBindToEventAchievement) {
    std::string root = dir + "/assets";
    std::filesystem::create_directories(root + "/WLevel");
    // The binding string reads as object, component and method: firing the trigger must call
    // UpdateAchievement on the EventAchievement of "Fish".
    testsupport::WriteFile(root + "/WLevel/Level_AchTest.json", R"({
      "kind": "level",
      "root": { "name": "Level_AchTest", "children": [
        { "name": "Fish", "components": [ { "type": "EventAchievement", "achievementType1": "FeedFish",
                                            "achievementType2": "FallIntoWater10" } ] },
        { "name": "Trigger", "components": [ { "type": "TestAchievementTrigger",
                                               "m_voidEvent": [ "Fish:EventAchievement.UpdateAchievement" ] } ] }
      ] } })");
    std::string oldRoot = eng::Resources::root();
    eng::Resources::SetRoot(root);
    std::vector<std::string> errors;
    eng::GameObject* proto = eng::Resources::LoadAsset("WLevel/Level_AchTest", errors);
    // The root is shared by the whole program, so it is put back before the first ASSERT, which
    // would leave the test at once on failure.
    eng::Resources::SetRoot(oldRoot);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    eng::GameObject* level = world->Instantiate(proto);
    ASSERT_NE(level, nullptr);
    // Looked up in the instantiated level, so the binding is tested on the copy in the world and
    // not on the loaded prototype.
    auto* trigger = level->transform()->Find("Trigger")->gameObject()->GetComponent<TestAchievementTrigger>();
    ASSERT_NE(trigger, nullptr);
    trigger->Fire();
    // One firing counts both types by 1: enough for FeedFish, whose goal is 1, but only the first
    // of ten for FallIntoWater10.
    EXPECT_TRUE(Data(AchievementType::FeedFish).isComplete);
    EXPECT_EQ(Data(AchievementType::FallIntoWater10).curValue, 1);
    EXPECT_EQ(Prefs::GetInt("archieve22cur", -1), 1);
}
