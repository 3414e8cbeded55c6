// The unit's size in a scale level, played through the real game: the size table, the boxes it can
// push, the condition on a small unit, and the reset at the next level load.
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSource.h"
#include "foundation/SoundManager.h"
#include "gadgets/ScaleLevel.h"
#include "scripting/TriggerBase.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
class ScaleLevel : public PropLevel {
protected:
    void SetUp() override {
        Play("scale");
        WithSounds({"Scale"});
        size = Get<EXScaleLevel>("Size");
        ASSERT_NE(size, nullptr);
    }
    bool Kinematic(const std::string& path) { return Get<Rigidbody2D>(path)->isKinematic(); }
    // Highest rise of the unit's feet above the floor in one held jump from standing.
    float JumpRise() {
        PlaceUnit(-2, 2);
        Frames(1);  // the ground state of the new place, not of the old one
        EXPECT_TRUE(RunUntil([this] { return Unit()->IsGrounded() && std::abs(Unit()->SpeedY()) < 1e-3f; }, 90))
            << "the unit never stands on the floor";
        const float y0 = UnitPos().y;
        Unit()->Jump();
        float peak = y0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            peak = std::max(peak, UnitPos().y);
        }
        return peak - y0;
    }
    EXScaleLevel* size = nullptr;
};
}  // namespace

TEST_F(ScaleLevel, EachSizeGivesItsScaleSpeedJumpAndPushableBoxes) {
    EXPECT_EQ(size->curUnitState, EXScaleUnitState::Normal);
    EXPECT_FALSE(Kinematic("Crate"));
    EXPECT_TRUE(Kinematic("Boulder"));
    const float normalRise = JumpRise();
    EXPECT_GT(normalRise, 2.0f);
    struct Case {
        EXScaleUnitState state;
        float scale, speed, jumpRate;
        bool crateStill, boulderStill;
    } cases[] = {{EXScaleUnitState::Small, 0.5f, 4.5f, 0.75f, true, true},
                 {EXScaleUnitState::Normal, 1, 4, 1, false, true},
                 {EXScaleUnitState::Big, 1.8f, 5.5f, 1.25f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        size->ChangeUnitState(c.state);
        EXPECT_EQ(size->curUnitState, c.state);
        EXPECT_FLOAT_EQ(Unit()->transform()->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(Unit()->transform()->localScale().y, c.scale);
        EXPECT_FLOAT_EQ(Unit()->m_MoveSpeed, c.speed);
        EXPECT_FLOAT_EQ(Unit()->jumpSpeedRate, c.jumpRate);
        EXPECT_EQ(Kinematic("Crate"), c.crateStill);
        EXPECT_EQ(Kinematic("Boulder"), c.boulderStill);
        // The jump height goes with the square of the jump speed.
        EXPECT_NEAR(JumpRise() / normalRise, c.jumpRate * c.jumpRate, 0.12f);
        // At full input the unit walks at its size's speed.
        PlaceUnit(-2, 2);
        Unit()->Move(1);
        Frames(20);
        EXPECT_NEAR(Unit()->Rig()->velocity().x, c.speed, 1e-3f);
        Unit()->Move(0);
    }
}

// The ground rays reach just below the feet at every size: a unit held still a hair above the floor
// stands, one held a little higher does not.
TEST_F(ScaleLevel, TheGroundCheckFollowsTheUnitsSize) {
    Unit()->Rig()->SetIsKinematic(true);
    struct Case {
        EXScaleUnitState state;
        float halfHeight;  // the unit's box is 1 high at scale 1
    } cases[] = {{EXScaleUnitState::Small, 0.25f}, {EXScaleUnitState::Normal, 0.5f}, {EXScaleUnitState::Big, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        size->ChangeUnitState(c.state);
        for (auto [gap, grounded] : {std::pair{0.01f, true}, std::pair{0.2f, false}}) {
            PlaceUnit(-2, c.halfHeight + gap);
            Frames(2);
            EXPECT_EQ(Unit()->IsGrounded(), grounded) << "feet " << gap << " above the floor";
        }
    }
}

TEST_F(ScaleLevel, TheSizeItAlreadyHasChangesNothing) {
    const int before = Playing("Scale");
    Unit()->m_MoveSpeed = 7;  // a level event's own tuning stays
    size->ChangeUnitState(EXScaleUnitState::Normal);
    EXPECT_EQ(Playing("Scale"), before);
    EXPECT_FLOAT_EQ(Unit()->m_MoveSpeed, 7);
    size->ChangeUnitState(EXScaleUnitState::Big);
    EXPECT_EQ(Playing("Scale"), before + 1);
}

TEST_F(ScaleLevel, OnlyASmallUnitOpensTheLowGate) {
    auto* small = Get<BaseCondition>("Size");
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(small->IsSatisfy());
    // Normal through the gate: the bars stay.
    PlaceUnit(14, 1);
    Frames(10);
    EXPECT_TRUE(Obj("Bars")->activeSelf());
    // Walking over the pad shrinks the unit; then the gate lets it through.
    PlaceUnit(1, 1);
    Frames(10);
    Unit()->Move(1);
    EXPECT_TRUE(RunUntil([this] { return size->curUnitState == EXScaleUnitState::Small; }, 60));
    EXPECT_TRUE(small->IsSatisfy());
    EXPECT_TRUE(Kinematic("Crate"));
    Unit()->Move(0);
    PlaceUnit(14, 1);
    EXPECT_TRUE(RunUntil([this] { return !Obj("Bars")->activeSelf(); }, 20));
}

TEST_F(ScaleLevel, TheNextLoadGivesTheUnitItsOwnSizeBack) {
    size->ChangeUnitState(EXScaleUnitState::Big);
    gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
    Frames(1);
    EXScaleLevel* fresh = Get<EXScaleLevel>("Size");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->curUnitState, EXScaleUnitState::Normal);
    EXPECT_FLOAT_EQ(Unit()->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(Unit()->m_MoveSpeed, 4);
    EXPECT_FLOAT_EQ(Unit()->jumpSpeedRate, 1);
    EXPECT_TRUE(Kinematic("Boulder"));
}

TEST(ScaleLevelAsset, EmptyBoxSlotsAndAMissingScaleLevelAreRefusedAtLoad) {
    World w;
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {{R"({"type":"EXScaleLevel","middleBox":[null]})", "field 'middleBox'"},
                 {R"({"type":"EXScaleLevel","bigBox":[null]})", "field 'bigBox'"},
                 {R"({"type":"ConditionUnitSmall"})", "field 'scaleLevel'"}};
    for (const Case& c : cases) {
        const std::vector<std::string> errors = RefusedLevel(c.component);
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
    }
}
