// The props of the scale levels played through the real game: potions that change the unit's size
// only from their own source size, the spring a big unit breaks and the three cups.
#include "gadgets/ScaleLevel.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
// Plays the props of one scale level against the unit's size: potions, a spring that a big unit
// breaks, and three cups. Each test starts on a freshly played level and drives the size through
// the shared EXScaleLevel, either directly with ChangeUnitState or through a potion's DoAction,
// then reads the result back from the unit, the boxes, the colliders and the sounds. Sound checks
// count what is playing at that moment, so the loops let earlier sounds run out before they count
// again.
class ScaleProps : public PropLevel {
protected:
    void SetUp() override {
        Play("scale_props");
        WithSounds({"Scale", "SpringBroken", "Drink", "Ding"});
        size = Get<EXScaleLevel>("Size");
        ASSERT_NE(size, nullptr);
    }
    void PlaceUnit(float x, float y) {
        Unit()->transform()->SetPosition({x, y, 0});
        Unit()->Rig()->SetVelocity({0, 0});
    }
    EXScaleLevel* size = nullptr;
};
using US = EXScaleUnitState;
}  // namespace

// The table crosses four potions with three sizes. Four of the twelve rows change anything: Shrink
// and Grow from Normal, Unshrink from Small, Ungrow from Big.
TEST_F(ScaleProps, APotionChangesTheSizeOnlyFromItsSourceSize) {
    struct Case {
        const char* potion;
        US from, to;
    } cases[] = {{"Shrink", US::Normal, US::Small}, {"Shrink", US::Small, US::Small}, {"Shrink", US::Big, US::Big},
                 {"Unshrink", US::Small, US::Normal}, {"Unshrink", US::Big, US::Big}, {"Unshrink", US::Normal, US::Normal},
                 {"Grow", US::Normal, US::Big}, {"Grow", US::Small, US::Small}, {"Grow", US::Big, US::Big},
                 {"Ungrow", US::Big, US::Normal}, {"Ungrow", US::Small, US::Small}, {"Ungrow", US::Normal, US::Normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.potion) + " from " + std::to_string(int(c.from)));
        size->ChangeUnitState(c.from);
        Frames(50);  // the Scale sound of the set-up ends
        log.clear();
        Get<EXScalePotion>(c.potion)->DoAction();
        // The action is logged even when the size does not match, so a refused potion still ran;
        // it just left the size alone.
        EXPECT_TRUE(Logged("do action"));
        EXPECT_EQ(size->curUnitState, c.to);
        EXPECT_EQ(Playing("Scale"), c.from != c.to ? 1 : 0);
    }
}

TEST_F(ScaleProps, SmallThenNormalThenBigGivesTheBigSpeedJumpAndFreesTheBigBoxes) {
    // Walking over the shrinking potion.
    Unit()->Move(1);
    EXPECT_TRUE(RunUntil([this] { return size->curUnitState == US::Small; }, 60));
    EXPECT_FLOAT_EQ(Unit()->transform()->localScale().x, 0.5f);
    EXPECT_TRUE(Get<BoxCollider2D>("Cup1")->enabled()) << "the potion also opens the small cup";
    EXPECT_FALSE(Get<BoxCollider2D>("Cup2")->enabled());
    Unit()->Move(0);
    // The growing potion does nothing to a small unit.
    Get<EXScalePotion>("Grow")->DoAction();
    EXPECT_EQ(size->curUnitState, US::Small);
    EXPECT_TRUE(Get<Rigidbody2D>("Crate")->isKinematic());
    // Grow needs Normal, so the way from Small to Big takes two potions: Unshrink to Normal, then
    // Grow.
    Get<EXScalePotion>("Unshrink")->DoAction();
    Get<EXScalePotion>("Grow")->DoAction();
    EXPECT_EQ(size->curUnitState, US::Big);
    EXPECT_FLOAT_EQ(Unit()->m_MoveSpeed, 5.5f);
    EXPECT_FLOAT_EQ(Unit()->jumpSpeedRate, 1.25f);
    EXPECT_FALSE(Get<Rigidbody2D>("Crate")->isKinematic());
    EXPECT_FALSE(Get<Rigidbody2D>("Boulder")->isKinematic());
}

// The big unit comes last because all three cases share one level and it removes the spring for
// good.
TEST_F(ScaleProps, TheSpringThrowsASmallOrNormalUnitAndBreaksUnderABigOne) {
    struct Case {
        US state;
        bool breaks;
    } cases[] = {{US::Small, false}, {US::Normal, false}, {US::Big, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        size->ChangeUnitState(c.state);
        PlaceUnit(-8, 3);
        float peak = UnitPos().y;
        int broken = 0;  // SpringBroken playing when the spring went
        for (int i = 0; i < 60; ++i) {
            // The spring's state is read before and after each frame, so the sound is counted in
            // the very frame the spring vanishes, before it can end.
            const bool was = Obj("Spring")->activeSelf();
            Frames(1);
            peak = std::max(peak, UnitPos().y);
            if (was && !Obj("Spring")->activeSelf()) broken = Playing("SpringBroken");
        }
        EXPECT_EQ(Obj("Spring")->activeSelf(), !c.breaks);
        EXPECT_EQ(broken, c.breaks ? 1 : 0);
        // Thrown about 7 high; a broken spring throws nobody.
        if (c.breaks) EXPECT_LT(peak, 3.2f);
        else EXPECT_GT(peak, 6.0f);
        Frames(60);
    }
}

// Cup1, Cup2 and Cup3 stand at x 26, 28 and 30. The steps mix wrong and right sizes, so the key
// must wait for the third cup, drunk in the sixth step.
TEST_F(ScaleProps, OnlyTheCupOfTheUnitsSizeCanBeDrunkAndAllThreeShowTheKey) {
    struct Step {
        US state;
        float x;
        const char* cup;  // drunk by this step, or nullptr
    } steps[] = {{US::Normal, 26, nullptr}, {US::Normal, 28, "Cup2"}, {US::Small, 30, nullptr},
                 {US::Small, 26, "Cup1"}, {US::Normal, 30, nullptr}, {US::Big, 30, "Cup3"}};
    int drunk = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(int(s.state)) + " at " + std::to_string(s.x));
        size->ChangeUnitState(s.state);
        // The size is set here without a potion, so the cup colliders are brought into line by
        // hand.
        Get<EXScale15>("Cups")->UpdateCollider();
        PlaceUnit(s.x, 1.5f);
        const std::string cup = s.cup ? s.cup : "";
        // A step without a cup never meets the condition and runs all 20 frames, which gives a
        // wrong drink time to show.
        const bool gone = RunUntil([&] { return s.cup && !Obj(cup)->activeSelf(); }, 20);
        EXPECT_EQ(gone, s.cup != nullptr);
        EXPECT_EQ(Playing("Drink"), s.cup ? 1 : 0);
        if (s.cup) ++drunk;
        EXPECT_EQ(Obj("CupKey")->activeSelf(), drunk == 3);
        EXPECT_EQ(Playing("Ding"), drunk == 3 ? 1 : 0);
        PlaceUnit(0, 1);
        Frames(30);  // the sounds end
    }
}

TEST_F(ScaleProps, TheCupsStartWithOnlyTheNormalCupOpen) {
    EXPECT_FALSE(Get<BoxCollider2D>("Cup1")->enabled());
    EXPECT_TRUE(Get<BoxCollider2D>("Cup2")->enabled());
    EXPECT_FALSE(Get<BoxCollider2D>("Cup3")->enabled());
}
