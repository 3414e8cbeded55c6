// Conditions answer from the level state at the moment a trigger asks.
#include "engine/render/SpriteRenderer.h"
#include "scripting/Conditions.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Sets up conditions and the state they look at, then asks them directly through VerifyCondition
// or IsSatisfy. The fixture gives each test a fresh World and a holder object that carries the
// condition under test. Most checks run no frame between changing the state and asking. A frame is
// run only where a trigger or sprite condition has to start first. The last test loads a level
// from JSON text to check the errors for missing references.
class Conditions : public ::testing::Test {
protected:
    World w;
    // Declared after w because members are initialised in order and this one is created inside w.
    GameObject* holder = w.CreateObject("Conditions");
};

TEST_F(Conditions, ActiveLooksAtTheTargetsOwnFlagOnly) {
    auto* c = holder->AddComponent<ConditionActive>();
    GameObject* parent = w.CreateObject("Parent");
    GameObject* target = w.CreateObject("Target", parent->transform());
    c->targetObj = target;
    struct Case {
        bool parentActive, targetActive, expect;
    };
    // The second case decides it: the parent is off but the target's own flag is on, and the
    // answer is still true. A test of whether the target is active in the hierarchy would say
    // false.
    const Case cases[] = {{true, true, true}, {false, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& cs : cases) {
        parent->SetActive(cs.parentActive);
        target->SetActive(cs.targetActive);
        EXPECT_EQ(c->IsSatisfy(), cs.expect) << cs.parentActive << cs.targetActive;
        // IsSatisfy also leaves its answer in the isSatisfy field, so the two must agree after
        // each call.
        EXPECT_EQ(c->isSatisfy, cs.expect);
    }
}

TEST_F(Conditions, UnActiveAsksAboutItsOwnObject) {
    auto* c = holder->AddComponent<ConditionUnActive>();
    EXPECT_FALSE(c->VerifyCondition());
    // The condition sits on the object it switches off, so it must still answer while inactive.
    holder->SetActive(false);
    EXPECT_TRUE(c->VerifyCondition());
}

TEST_F(Conditions, PosYIncludesBothEndsOfItsRange) {
    GameObject* parent = w.CreateObject("Shifted");
    parent->transform()->SetPosition({0, 10, 0});
    holder->transform()->SetParent(parent->transform(), false);
    auto* c = holder->AddComponent<ConditionPosY>();
    struct Case {
        float minY, maxY, y;
        bool expect;
    };
    // The first range is a single point. With the parent at y 10, a world position would give 12
    // there and miss the range 2..2. The last two cases are off by 0.001, so a tolerance that wide
    // would fail them.
    const Case cases[] = {{2, 2, 2, true}, {1, 3, 1, true}, {1, 3, 3, true}, {1, 3, 3.001f, false}, {1, 3, 0.999f, false}};
    for (const auto& cs : cases) {
        c->minY = cs.minY;
        c->maxY = cs.maxY;
        holder->transform()->SetLocalPosition({5, cs.y, 0});  // local y: the parent's offset does not count
        EXPECT_EQ(c->VerifyCondition(), cs.expect) << cs.minY << ".." << cs.maxY << " at " << cs.y;
    }
}

TEST_F(Conditions, TriggerCountComparesWithAtLeast) {
    auto* t = w.CreateObject("Trap")->AddComponent<TriggerCondition>();
    auto* c = holder->AddComponent<ConditionTriggerCount>();
    c->trigger = t;
    w.Frame();
    c->count = 0;
    // A count of 0 holds before the trigger has fired at all, since 0 is at least 0.
    EXPECT_TRUE(c->VerifyCondition());
    c->count = 2;
    // With count 2, one firing gives 1 >= 2, false, and the second gives 2 >= 2, true.
    // ResetTrigger then has to bring the trigger's count back below 2.
    t->OnTrigger();
    EXPECT_FALSE(c->VerifyCondition());
    t->OnTrigger();
    EXPECT_TRUE(c->VerifyCondition());
    t->ResetTrigger();
    EXPECT_FALSE(c->VerifyCondition());
}

TEST_F(Conditions, AConditionWithoutItsReferenceAnswersFalseWithOneLine) {
    LogCapture log;
    auto* active = holder->AddComponent<ConditionActive>();
    auto* count = holder->AddComponent<ConditionTriggerCount>();
    EXPECT_FALSE(active->VerifyCondition());
    EXPECT_FALSE(count->VerifyCondition());
    GameObject* gone = w.CreateObject("Gone");
    active->targetObj = gone;
    // targetObj still refers to the object after this. The condition must notice that it is gone
    // and say "destroyed", not "not set".
    W().DestroyImmediate(gone);
    EXPECT_FALSE(active->VerifyCondition());
    // Three failed questions give three lines in the order asked, so the indexes below match the
    // calls above.
    ASSERT_EQ(log.errors.size(), 3u);
    EXPECT_NE(log.errors[0].find("ConditionActive 'Conditions' VerifyCondition: targetObj is not set"), std::string::npos);
    EXPECT_NE(log.errors[1].find("trigger is not set"), std::string::npos);
    EXPECT_NE(log.errors[2].find("targetObj was destroyed"), std::string::npos);
}

TEST_F(Conditions, TriggerFiresOnlyWhileItsConditionsHold) {
    auto* t = w.CreateObject("Gate")->AddComponent<TriggerCondition>();
    auto* c = holder->AddComponent<ConditionPosY>();
    c->minY = 0;
    c->maxY = 1;
    t->conditionList.push_back(c);
    int fired = 0;
    Listen(t->m_voidEvent, [&] { ++fired; });
    w.Frame();
    // At y 2 the holder is outside 0..1, so the first OnTrigger must stay silent. At 0.5 the
    // second one goes through, which makes fired exactly 1.
    holder->transform()->SetLocalPosition({0, 2, 0});
    t->OnTrigger();
    holder->transform()->SetLocalPosition({0, 0.5f, 0});
    t->OnTrigger();
    EXPECT_EQ(fired, 1);
}

TEST_F(Conditions, SpriteColorComparesWithinTheColourTolerance) {
    auto* sprite = holder->AddComponent<SpriteRenderer>();
    auto* c = holder->AddComponent<ConditionSpriteColor>();
    c->targetColor = {1, 0, 0, 1};
    w.Frame();  // takes its sprite when it starts
    struct Case {
        Color tint;
        bool expect;
    };
    // These cases bracket the tolerance: a difference of 0.001 in alpha is a mismatch, while
    // 0.000001 in green still matches.
    const Case cases[] = {{{1, 0, 0, 1}, true}, {{1, 0, 0, 0.999f}, false}, {{1, 0.000001f, 0, 1}, true}, {{0, 0, 0, 1}, false}};
    for (const auto& cs : cases) {
        sprite->SetColor(cs.tint);
        EXPECT_EQ(c->VerifyCondition(), cs.expect) << cs.tint.r << " " << cs.tint.g << " " << cs.tint.a;
    }
}

TEST(ConditionValidation, MissingReferencesAreLoadErrors) {
    World w;
    // One reference is left out and the other is written as null. Both must give the same "is not
    // set" error, and both must be reported by one load, in component order.
    const std::string level = R"({"kind": "level", "root": {"name": "Level_C", "children": [
        {"name": "Checks", "components": [
            {"type": "ConditionActive"},
            {"type": "ConditionTriggerCount", "trigger": null, "count": 1}
        ]}]}})";
    std::vector<std::string> errors;
    EXPECT_EQ(LoadLevelText(level, errors, "WLevel/Level_C.json"), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "WLevel/Level_C.json: object 'Checks': component ConditionActive: field 'targetObj': is not set");
    EXPECT_EQ(errors[1], "WLevel/Level_C.json: object 'Checks': component ConditionTriggerCount: field 'trigger': is not set");
}

}  // namespace
