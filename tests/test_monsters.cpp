// Monsters, the shooter and its bullets in a fixture level played through the real game.
#include "scripting/Monsters.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/AchievementCtrl.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
class Monsters : public PropLevel {
protected:
    void SetUp() override { Play("monsters"); }
    // Walks the unit right until the run ends, the monster at "Gang" dies, or `frames` have passed.
    void WalkRight(int frames) {
        Input::SetKey(Key::Right, true);
        RunUntil([this] { return gc->runEnded() || Obj("Died")->activeSelf(); }, frames);
        Input::SetKey(Key::Right, false);
    }
    int Kills(AchievementType t) {
        const AchievementData* d = AchievementCtrl::Instance()->GetAchievementData(t);
        return d ? d->curValue : -1;
    }
};
}  // namespace

TEST_F(Monsters, TheUnitSpecialStatesDecideWhatATouchFromTheSideDoes) {
    struct Case {
        const char* name;
        bool grass, super, lost, defeated;
    } cases[] = {
        {"plain", false, false, true, false},
        {"in grass", true, false, false, false},
        {"invincible", false, true, false, true},
        {"invincible in grass", true, true, false, false},  // grass is tested first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        Frames(1);
        Unit()->SetInGrass(c.grass);
        Unit()->SetSuperState(c.super);
        int kills = Kills(AchievementType::KillGang100);
        WalkRight(40);  // 1.3 s at 4 units/s: far enough to touch the monster at x 3
        EXPECT_EQ(Lost(), c.lost);
        EXPECT_EQ(Logged("you lose"), c.lost);
        auto* m = Get<TriggerMonster>("Gang");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_Collider->enabled(), !c.defeated);
        EXPECT_EQ(Obj("Died")->activeSelf(), c.defeated);
        EXPECT_EQ(Kills(AchievementType::KillGang100), kills + (c.defeated ? 1 : 0));
        if (c.defeated) {
            // Up with a half turn, then down out of the level and inactive after 1.25 s.
            Frames(4);
            EXPECT_GT(m->transform()->position().y, 1.0f);
            Frames(40);
            EXPECT_FALSE(m->gameObject()->activeSelf());
        } else if (!c.lost) {
            EXPECT_LT(UnitPos().x, 2.3f);  // blocked by the monster's body, nothing else
        }
        log.clear();
    }
}

TEST_F(Monsters, LandingOnAMonstersHeadDefeatsItAndBouncesTheUnit) {
    struct Case {
        const char* monster;
        float x;
        AchievementType counter;
    } cases[] = {{"KeyMonster", 8, AchievementType::KillMonsterKey100}, {"Walker", 23, AchievementType::KillGang100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monster);
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        Frames(1);
        GameObject* m = Obj(c.monster);
        Collider2D* body = m->GetComponent<Collider2D>();
        int kills = Kills(c.counter);
        Unit()->transform()->SetPosition({m->transform()->position().x, 3.5f, 0});
        Unit()->Rig()->SetVelocity({0, 0});
        ASSERT_TRUE(RunUntil([&] { return !body->enabled() || gc->runEnded(); }, 30));
        EXPECT_FALSE(gc->runEnded());
        EXPECT_EQ(Kills(c.counter), kills + 1);
        Frames(2);
        EXPECT_GT(Unit()->Rig()->velocity().y, 5) << "bounced off the head";
        Frames(60);
        EXPECT_FALSE(gc->runEnded());
    }
}

TEST_F(Monsters, JumpingOntoAMonstersHeadDefeatsIt) {
    // Landing fast from a jump: the head is heard before the body the unit falls onto.
    Collider2D* body = Obj("Gang")->GetComponent<Collider2D>();
    Unit()->transform()->SetPosition({1, 0.5f, 0});
    Frames(10);
    Unit()->Move(1);
    Frames(2);
    Unit()->Jump();
    for (int i = 0; i < 40 && UnitPos().x < 2.9f; ++i) Frames(1);
    Unit()->Move(0);
    ASSERT_TRUE(RunUntil([&] { return !body->enabled() || gc->runEnded(); }, 40));
    EXPECT_FALSE(gc->runEnded());
    EXPECT_TRUE(Obj("Died")->activeSelf());
}

TEST_F(Monsters, WithoutItsTriggerAMonsterIgnoresTouchesButCanStillBeDefeated) {
    auto* m = Get<TriggerMonster>("Gang");
    m->useMonsterTrigger = false;
    WalkRight(40);
    EXPECT_FALSE(gc->runEnded());
    m->Jump();
    EXPECT_FALSE(m->m_Collider->enabled());
    Frames(45);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_FALSE(gc->runEnded());
}

TEST_F(Monsters, AWalkerTurnsAtTurnPointsByPrefixWithoutAttackingAndDefeatsTheUnit) {
    auto* m = Get<TriggerMonsterRig>("Walker");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->moveDir, 1);
    // From x 23 right to "turnPoint7" (x 26), back to "turnPoint" (x 20).
    ASSERT_TRUE(RunUntil([m] { return m->moveDir == -1; }, 120));
    EXPECT_NEAR(m->transform()->position().x, 25.5f, 0.2f);
    EXPECT_FLOAT_EQ(m->bodyTsf->transform()->localScale().x, -1);
    ASSERT_TRUE(RunUntil([m] { return m->moveDir == 1; }, 240));
    EXPECT_NEAR(m->transform()->position().x, 20.5f, 0.2f);
    EXPECT_NEAR(m->transform()->position().y, 0.4f, 0.01f);  // kinematic on the floor: no sinking
    EXPECT_FALSE(gc->runEnded());
    // The unit standing in its way.
    Unit()->transform()->SetPosition({22.5f, 0.5f, 0});
    ASSERT_TRUE(RunUntil([this] { return gc->runEnded(); }, 90));
    EXPECT_TRUE(Lost());
}

TEST_F(Monsters, ADefeatedWalkerLosesItsColliderAndFallsOutOfTheLevel) {
    auto* m = Get<TriggerMonsterRig>("Walker");
    m->Jump();
    EXPECT_FALSE(m->m_Collider->enabled());
    EXPECT_EQ(m->m_Body->bodyType(), RigidbodyType2D::Dynamic);
    Frames(60);
    EXPECT_LT(m->transform()->position().y, -2.0f);
    EXPECT_TRUE(m->gameObject()->activeSelf());
}

TEST_F(Monsters, AShooterFiresAwayFromItsFaceAndItsBulletEndsTheRun) {
    auto* shooter = Get<BulletMan>("Shooter");
    ASSERT_NE(shooter, nullptr);
    // Mirrored: it fires to the right, bullets mirrored.
    shooter->transform()->SetLocalScale({-1, 1, 1});
    shooter->CreateBulletLoop();
    GameObject* b = gc->curGameLevel->transform()->Find("Bullet")->gameObject();
    ASSERT_NE(b, nullptr);
    Bullet* bullet = b->GetComponent<Bullet>();
    EXPECT_EQ(bullet->dir, 1);
    EXPECT_TRUE(bullet->canAttack);
    EXPECT_TRUE(b->GetComponentInChildren<SpriteRenderer>()->flipX);
    float x0 = b->transform()->position().x;
    Frames(3);
    EXPECT_GT(b->transform()->position().x, x0 + 0.5f);
    // Facing left again, with the unit in the line of fire at x 36.
    shooter->transform()->SetLocalScale({1, 1, 1});
    Unit()->transform()->SetPosition({36, 0.5f, 0});
    ASSERT_TRUE(RunUntil([this] { return gc->runEnded(); }, 60));
    EXPECT_TRUE(Lost());
    // Out of play, the next scheduled shot stops the shooter for good.
    EXPECT_TRUE(shooter->IsInvoking("CreateBullet"));
    Frames(20);
    EXPECT_FALSE(shooter->IsInvoking("CreateBullet"));
}

TEST_F(Monsters, ABulletReachingTheUnitAfterAWinIsDestroyedWithoutAGameOver) {
    gc->GameOver(true, false);
    ASSERT_TRUE(gc->runEnded());
    auto* shooter = Get<BulletMan>("Shooter");
    auto* tmpl = shooter->bulletTemplate.get();
    GameObject* b = w.Instantiate(tmpl, gc->curGameLevel->transform());
    b->SetName("Bullet");
    b->SetActive(true);
    b->GetComponent<Bullet>()->Attack({UnitPos().x + 1.5f, UnitPos().y, 0}, -1);
    Ref<GameObject> ref = b;
    Frames(15);
    EXPECT_FALSE(ref.get());
    EXPECT_TRUE(gc->gameResult);
}

TEST_F(Monsters, ACreatureWalksWhenToldAndTurnsOnlyWhenAllowed) {
    auto* dog = Get<TriggerMonsterRigV2>("Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_FALSE(dog->canMove);  // moveOnStart false: it stands
    float x0 = dog->transform()->position().x;
    Frames(10);
    EXPECT_NEAR(dog->transform()->position().x, x0, 1e-3);
    dog->CanMove(true);
    Frames(15);
    EXPECT_LT(dog->transform()->position().x, x0 - 0.5f);  // walks left
    EXPECT_EQ(dog->MonsterDir(), -1);
    dog->canChangeDir = false;
    dog->ChangeDirection();
    EXPECT_EQ(dog->MonsterDir(), -1);
    EXPECT_FALSE(Logged("change direction"));
    dog->canChangeDir = true;
    Input::SetKey(Key::C, true);  // the C key flips it too
    Frames(1);
    Input::SetKey(Key::C, false);
    EXPECT_EQ(dog->MonsterDir(), 1);
    EXPECT_TRUE(Logged("change direction"));
    Frames(2);
    EXPECT_FLOAT_EQ(dog->bodyTsf->transform()->localScale().x, -1);  // its artwork faces left
    dog->Jump();
    EXPECT_FLOAT_EQ(dog->r2d->velocity().y, dog->jumpSpeed);
    dog->CanMove(false);
    EXPECT_EQ(dog->r2d->velocity(), Vec2(0, 0));
}
