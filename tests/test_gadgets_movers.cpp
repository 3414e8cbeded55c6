// Movers and small gadgets on objects made in code, through the real frame loop, physics and tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TileMap.h"
#include "engine/tween/Tween.h"
#include "gadgets/Breakables.h"
#include "gadgets/Counters.h"
#include "gadgets/Movers.h"
#include "gadgets/SmallGadgets.h"
#include "game/GameCtrl.h"
#include "scripting/Monsters.h"

using namespace eng;

namespace {
// A bare world without the main scene: tests build their objects with At, wire the fields by hand
// and step the world with Frames, where 30 frames make one second. Log lines go into a list
// through a sink that holds this fixture's address, which is why TearDown takes the sink away
// before the fixture is gone. A component's fields are set before the first frame, as several
// components read them when they start.
class Movers : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Physics2D::ResetSettings();
        Log::SetSink([this](LogLevel, std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override { Log::SetSink({}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame();
    }
    GameObject* At(const char* name, Vec3 p, Transform* parent = nullptr) {
        GameObject* g = w.CreateObject(name, parent);
        g->transform()->SetPosition(p);
        return g;
    }
    // Counts the lines that hold the text, so a test can demand that a message came exactly once.
    int Logged(const std::string& text) const {
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    World w;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(Movers, PingPongMoveNearItsLeftEndGoesRightFirstMirroredAndStopsDead) {
    // The start is 0.5 from the left marker, which counts as having arrived there, so the platform
    // heads right. Moving right is shown by a mirrored scale of -1.
    auto* m = At("Platform", {0.5f, 0, 0})->AddComponent<PingPongMove>();
    m->leftTsf = At("L", {0, 0, 0});
    m->rightTsf = At("R", {4, 0, 0});
    m->speed = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(m->transform()->localScale().x, -1);
    Frames(15);  // 0.5 s at 2 units/s
    // It started at 0.5 and covers 2 * 0.5 = 1 unit, which gives 1.5.
    EXPECT_NEAR(m->transform()->position().x, 1.5f, 0.1f);
    m->StopMove();
    // Had it kept moving, this second would have taken it 2 units further.
    Frames(30);
    EXPECT_NEAR(m->transform()->position().x, 1.5f, 0.1f);
    m->MoveToLeft();
    EXPECT_FLOAT_EQ(m->transform()->localScale().x, 1);
    int frames = 0;
    // The scale turns negative when the platform reverses at the left end, so the loop measures
    // the trip: 1.5 / 2 = 0.75 s, or 22.5 frames. The limit of 60 ends the loop if it never turns.
    while (m->transform()->localScale().x > 0 && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 23, 1) << "1.5 units at 2 units/s, then it turns back";
    EXPECT_NEAR(m->transform()->position().x, 0, 1e-4);
}

TEST_F(Movers, PingPongMoversWithBothEndsInReachLogOnceAndStayPut) {
    struct Case {
        const char* type;
        float gap;  // marker distance, both ends within the arrival threshold of the middle
    } cases[] = {{"PingPongMove", 1.6f}, {"PingPongMoveAdv", 0.3f}};
    // The object stands midway, 0.8 from each marker in the first case and 0.15 in the second.
    // Wherever it headed it would have arrived at once, and turning back would go on without end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The count below is per case, so lines of the case before must go.
        log.clear();
        GameObject* g = At(c.type, {c.gap / 2, 0, 0});
        GameObject* a = At("A", {0, 0, 0});
        GameObject* b = At("B", {c.gap, 0, 0});
        if (std::string(c.type) == "PingPongMove") {
            auto* m = g->AddComponent<PingPongMove>();
            m->leftTsf = a;
            m->rightTsf = b;
            // The first log line comes from the mover's own start in this frame, the second from
            // the direct call after it.
            Frames(1);
            m->MoveToRight();
        } else {
            auto* m = g->AddComponent<PingPongMoveAdv>();
            m->pos1Tsf = a;
            m->pos2Tsf = b;
            Frames(1);
            m->MoveToPos2();
        }
        EXPECT_EQ(Logged("both ends are within"), 2) << "one line per call, no recursion";
        EXPECT_EQ(Tweens::CountOf(g), 0);
        Frames(10);
        EXPECT_FLOAT_EQ(g->transform()->position().x, c.gap / 2);
    }
}

TEST_F(Movers, PingPongMoveAdvStoppedAndStartedAgainHeadsOnToTheSameEnd) {
    auto* m = At("Lift", {0, 0, 0})->AddComponent<PingPongMoveAdv>();
    m->pos1Tsf = At("P1", {0, 0, 0});
    m->pos2Tsf = At("P2", {0, 3, 0});
    m->speed = 3;
    Frames(15);  // at P1 already, so it heads for P2
    EXPECT_EQ(m->moveDir, MoveDir::Pos2);
    float y = m->transform()->position().y;
    // 15 frames at 3 units/s give about 1.5 units, half of the way to P2.
    EXPECT_GT(y, 1);
    m->StopMove();
    // The logged text means "stop, stop, stop"; StopMove writes it once.
    EXPECT_EQ(Logged("停止，停止，停止"), 1);
    Frames(10);
    EXPECT_FLOAT_EQ(m->transform()->position().y, y);
    m->StartMove();
    Frames(15);  // the remaining 1.5 units in 0.5 s
    EXPECT_NEAR(m->transform()->position().y, 3, 1e-4);
    // 20 frames take about 2 units off the 3, so y ends near 1. Nobody called for the turn: the
    // mover reverses by itself at P2.
    Frames(20);  // on the way back to P1
    EXPECT_EQ(m->moveDir, MoveDir::Pos1);
    EXPECT_LT(m->transform()->position().y, 2);
}

TEST_F(Movers, RandomPicksArePermutationsAndSingleChoices) {
    auto* shuffle = At("Shuffle", {})->AddComponent<RandomBoxsPos>();
    GameObject* one = At("One", {5, 5, 0});
    // A single box has only its own place to go to, so the shuffle must leave it there.
    shuffle->boxs = {one};
    shuffle->RandomPos();
    EXPECT_EQ(one->transform()->position(), Vec3(5, 5, 0));
    std::set<float> seen;
    for (int round = 0; round < 8; ++round) {
        std::vector<Ref<GameObject>> boxes;
        for (int i = 0; i < 3; ++i) boxes.push_back(At("Box", {float(i), 0, 0}));
        shuffle->boxs = boxes;
        shuffle->RandomPos();
        // Two boxes on one spot would fall together in the set, so equal sets prove that every
        // place was kept and used once.
        std::set<float> xs;
        for (auto& b : boxes) xs.insert(b->transform()->position().x);
        EXPECT_EQ(xs, (std::set<float>{0, 1, 2}));
        seen.insert(boxes[0]->transform()->position().x);
    }
    // With three equally likely places, eight rounds would all give the same one with a chance of
    // 3 / 3^8, or 1 in 2187.
    EXPECT_GT(seen.size(), 1u) << "the first box does not always stay";
    auto* pick = At("Pick", {})->AddComponent<RandomShowObject>();
    pick->RandomShow();  // empty: nothing
    std::vector<Ref<GameObject>> objs{At("A", {}), At("B", {}), At("C", {})};
    // The empty slot is on purpose: the pick has to cope with it.
    pick->objList = {objs[0], nullptr, objs[1], objs[2]};
    for (int round = 0; round < 5; ++round) {
        pick->RandomShow();
        int active = 0;
        for (auto& o : objs) active += o->activeSelf();
        // Zero is allowed as well as one, as the list has an empty slot that a pick may land on.
        EXPECT_LE(active, 1);
    }
}

TEST_F(Movers, AWalkerOffALedgeCrawlsAtAFifthAndKeepsItsHeight) {
    // The ledge's top lies at y 0 and it reaches from x -2 to 2, so a walker centred at y 0.5
    // stands on it.
    At("Ledge", {0, -0.5f, 0})->AddComponent<BoxCollider2D>()->SetSize({4, 1});
    GameObject* g = At("Walker", {0, 0.5f, 0});
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    auto* box = g->AddComponent<BoxCollider2D>();
    auto* m = g->AddComponent<ObjectMovement>();
    m->rig2d = body;
    m->C2D = box;
    m->groundCheckLeft = At("GL", {}, g->transform());
    m->groundCheckRight = At("GR", {}, g->transform());
    // -1 has all bits set, so a collider on any layer counts as ground.
    m->groundLayer = -1;
    m->moveSpeed = 3;
    m->moveDirection = 1;
    m->canMove = true;
    // About 1 unit of walking, well short of the ledge's end.
    Frames(10);
    EXPECT_TRUE(m->isGrounded);
    EXPECT_FLOAT_EQ(m->rigVelocity.x, 3);
    EXPECT_FLOAT_EQ(m->rigVelocity.y, 0);
    Frames(30);  // past the ledge's end at x 2 (probes at its bottom corners)
    EXPECT_FALSE(m->isGrounded);
    // Off the ground the speed is a fifth of moveSpeed: 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(m->rigVelocity.x, 0.6f);
    EXPECT_GT(g->transform()->position().y, 0.2f) << "does not fall while it moves";
    m->ChangeDirection();
    EXPECT_EQ(m->moveDirection, -1);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, -1);
    // While canMove holds, the walker keeps its height even in the air. Switching it off gives the
    // body back to gravity.
    m->SetCanMove(false);
    Frames(30);
    EXPECT_LT(g->transform()->position().y, -1) << "falls once it stops";
}

TEST_F(Movers, FollowersFlippersAndSpinners) {
    // FollowObject: both flags set follows only y.
    GameObject* target = At("Target", {3, 4, 0});
    auto* f = At("Follower", {0, 0, 1})->AddComponent<FollowObject>();
    f->targetObject = target;
    f->onlyX = f->onlyY = true;
    Frames(2);
    // Only y is taken from the target; x and the follower's own z of 1 stay.
    EXPECT_EQ(f->transform()->position(), Vec3(0, 4, 1));
    // With onlyX alone x follows, and y stays at 4 from before.
    f->onlyY = false;
    Frames(2);
    EXPECT_EQ(f->transform()->position(), Vec3(3, 4, 1));
    // UpDownFlipCtrl mirrors while falling.
    GameObject* faller = At("Faller", {0, 10, 0});
    auto* sr = faller->AddComponent<SpriteRenderer>();
    auto* body = faller->AddComponent<Rigidbody2D>();
    auto* flip = faller->AddComponent<UpDownFlipCtrl>();
    flip->spriteRenderer = sr;
    flip->m_body = body;
    flip->flipY = true;
    // The upward start gives both states in one run: after 2 frames the body still rises and
    // nothing is flipped, 20 frames later it falls and flipY is set.
    body->SetVelocity({0, 5});
    Frames(2);
    EXPECT_FALSE(sr->flipY);
    EXPECT_FALSE(sr->flipX);
    Frames(20);
    EXPECT_TRUE(sr->flipY);
    // TweenRotation: a second tween the other way adds up with the first and cancels it.
    auto* spin = At("Wheel", {})->AddComponent<TweenRotation>();
    spin->dur = 1;
    // One turn takes 1 s, or 30 frames, so 8 frames make 96 degrees. Clockwise counts down from
    // 360, which gives 264.
    Frames(8);
    float z = spin->transform()->eulerAngles().z;
    EXPECT_NEAR(z, 360 - 360.0f * 8 / 30, 1) << "clockwise";
    spin->Stop();
    Frames(5);
    EXPECT_FLOAT_EQ(spin->transform()->eulerAngles().z, z);
    spin->ReStart();
    // ReStart lets the first tween run again, and the new one is added beside it instead of
    // replacing it. With the opposite direction their steps cancel out.
    spin->SetDir(-1);
    spin->ReStartNewTweener();
    Frames(1);
    // The angle is read anew once both tweens run, so that only the ten frames after it are
    // compared.
    z = spin->transform()->eulerAngles().z;
    Frames(10);
    EXPECT_NEAR(spin->transform()->eulerAngles().z, z, 0.01f);
}

TEST_F(Movers, AFishFacesTheWayItSwimsAndABallRollsOnceToItsEnd) {
    GameObject* root = At("Fish", {});
    auto* fish = root->AddComponent<FishCtrl>();
    GameObject* body = At("Body", {0, 0, 0}, root->transform());
    // The child is what swims; the root stays, and the end markers hang under it beside the fish.
    fish->fishTsf = body;
    fish->spriteR = body->AddComponent<SpriteRenderer>();
    fish->leftTsf = At("L", {-1, 0, 0}, root->transform());
    fish->rightTsf = At("R", {1, 0, 0}, root->transform());
    // The fish swims left first, unflipped. By frame 45 it has turned at the left end and is
    // flipped on its way right.
    Frames(5);
    EXPECT_FALSE(fish->spriteR->flipX);
    EXPECT_LT(body->transform()->position().x, 0);
    Frames(40);
    EXPECT_TRUE(fish->spriteR->flipX);
    EXPECT_GT(body->transform()->position().x, -1);

    auto* ball = At("Ball", {9, 9, 0})->AddComponent<RollBall>();
    ball->pathTsfs = {At("P0", {0, 0, 0}), At("P1", {3, 0, 0}), At("P2", {3, 3, 0})};
    ball->speed = 6;
    int finished = 0;
    // Only the addresses of key and finished are handed over beside the callback; the value of key
    // is not used here.
    static char key;
    ball->m_voidFinishEvent.AddListener(VoidEvent::Listener::From(&finished, &key, [&] { ++finished; }));
    Frames(1);
    EXPECT_EQ(ball->transform()->position(), Vec3(0, 0, 0)) << "placed at the first point";
    // The path is 3 + 3 = 6 units long, and at speed 6 that takes 1 s.
    EXPECT_FLOAT_EQ(ball->durTime, 1);
    ball->Move();
    // One frame short of the 30 the roll takes, so the event must not have come yet.
    Frames(29);
    EXPECT_EQ(finished, 0);
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(ball->transform()->position().y, 3, 1e-4);
    // Another full second shows that the ball neither rolls again nor reports its end twice.
    Frames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(Movers, ACreatureDriverWalksItsUnitOnlyInPlay) {
    GameCtrl* gc = GameCtrl::Instance();
    At("Floor", {0, -0.5f, 0})->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    GameObject* g = At("Npc", {0, 0.5f, 0});
    g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 1});
    auto* unit = g->AddComponent<UnitMovement>();
    unit->isNpc = true;
    auto* npc = g->AddComponent<NPCMove>();
    // The order to walk is given before the game is in play. It has no effect in the menu but is
    // kept, so the creature sets off once the state is Game, without a second call.
    npc->Move(1);
    gc->gameState = EGameState::Menu;
    Frames(10);
    EXPECT_NEAR(g->transform()->position().x, 0, 0.01f);
    gc->gameState = EGameState::Game;
    Frames(15);
    EXPECT_GT(g->transform()->position().x, 1);
    // The test never sets movement; the driver finds the unit on its own object.
    EXPECT_EQ(npc->movement.get(), unit);
    npc->StopMove();
    EXPECT_EQ(npc->moveDirection, 0);
}

TEST_F(Movers, SmallGadgetsAnimateHideToggleAndTint) {
    auto* anim = At("Anim", {})->AddComponent<SpriteAnimation>();
    auto* sr = anim->gameObject()->AddComponent<SpriteRenderer>();
    anim->sprites = {"a", "b", "c"};
    auto* still = At("Still", {})->AddComponent<SpriteAnimation>();
    auto* stillSr = still->gameObject()->AddComponent<SpriteRenderer>();
    stillSr->sprite = "x";
    std::string shown;
    // The first frame shows "a", and each 15 frames after it move on by one sprite. Five samples
    // of three sprites give "abcab", which includes the wrap back to the first.
    Frames(1);
    shown += sr->sprite;
    for (int i = 0; i < 4; ++i) {
        Frames(15);
        shown += sr->sprite;
    }
    EXPECT_EQ(shown, "abcab");
    EXPECT_EQ(stillSr->sprite, "x") << "no frames: nothing";
    // Without sprites the animation must not leave a repeating call behind either.
    EXPECT_FALSE(still->IsInvoking());

    GameObject* hide = At("Hide", {});
    hide->AddComponent<HideOnStart>();
    auto* toggle = At("Toggle", {})->AddComponent<ObjectNotOperate>();
    Frames(1);
    EXPECT_FALSE(hide->activeSelf());
    toggle->NotOperate();
    EXPECT_FALSE(toggle->gameObject()->activeSelf());
    // The object is inactive now, so it gets no frames, but a direct call still reaches it and
    // switches it on again.
    toggle->NotOperate();
    EXPECT_TRUE(toggle->gameObject()->activeSelf());

    GameObject* text = At("Text", {});
    auto* mesh = text->AddComponent<TextMesh>();
    text->AddComponent<MeshRendererLayer>()->sortingOrder = 40;
    GameObject* tinted = At("Tinted", {});
    auto* tsr = tinted->AddComponent<SpriteRenderer>();
    tinted->AddComponent<SetSpriteColor>()->spriteColor = {1, 0, 0, 1};
    auto* map = At("Map", {})->AddComponent<TileMap>();
    // This tint sits on another object than the map and reaches it through tm, while
    // SetSpriteColor works on the renderer of its own object.
    auto* mapTint = At("MapTint", {})->AddComponent<SetTileMapColorOnStart>();
    mapTint->tm = map;
    mapTint->targetColor = {0, 0, 1, 0.5f};
    At("NoSprite", {})->AddComponent<SetSpriteColor>();  // nothing to tint: nothing happens
    Frames(1);
    EXPECT_EQ(mesh->sortingOrder, 40);
    EXPECT_EQ(tsr->color, Color(1, 0, 0, 1));
    EXPECT_EQ(map->color, Color(0, 0, 1, 0.5f));
    // SetColor takes effect at once; no frame runs between this call and the check.
    tinted->GetComponent<SetSpriteColor>()->SetColor(0, 1, 0, 1);
    EXPECT_EQ(tsr->color, Color(0, 1, 0, 1));
}

TEST_F(Movers, ACounterFormatsItsCountAndLeavesABadFormatAlone) {
    auto* counter = At("Counter", {})->AddComponent<UpdateCountMeshText>();
    auto* mesh = counter->gameObject()->AddComponent<TextMesh>();
    counter->textMesh = mesh;
    counter->startCount = 5;
    // The counter takes over startCount in this frame, so the calls below count from 5: one down
    // is 4, two up is 6.
    Frames(1);
    counter->finalStr = "{0} left";
    counter->ReduceCount();
    EXPECT_EQ(mesh->text, "4 left");
    counter->AddCount();
    counter->AddCount();
    EXPECT_EQ(mesh->text, "6 left");
    // The brace is never closed, so there is no valid slot for the count and the text is shown as
    // written.
    counter->finalStr = "oops {0";
    counter->UpdateTextMesh();
    EXPECT_EQ(mesh->text, "oops {0");
}

TEST_F(Movers, ABrickWithTooManyPiecesAndAColourWallShortOfColoursStaySafeAtRunTime) {
    GameObject* b = At("Brick", {0, 5, 0});
    auto* brick = b->AddComponent<BrokenBrick>();
    std::vector<Ref<GameObject>> pieces;
    // One piece more than the four a brick can throw. Here the load-time check does not run, so
    // Broken itself has to keep to the limit.
    for (int i = 0; i < 5; ++i) {
        GameObject* p = At("Piece", {0, 5, 0}, b->transform());
        p->AddComponent<Rigidbody2D>();
        brick->priceList.push_back(p->AddComponent<BrickPrice>());
        p->SetActive(false);
        pieces.push_back(p);
    }
    brick->Broken();
    EXPECT_EQ(Logged("only 4 fly"), 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pieces[i]->activeSelf()) << i;
    EXPECT_FALSE(pieces[4]->activeSelf());
    // Removal takes effect in the frame. The fifth piece is still a child of the brick and goes
    // with it, after which its Ref reads as null.
    Frames(1);
    EXPECT_FALSE(pieces[4].get()) << "the fifth goes with the brick";

    auto* wall = At("Wall", {})->AddComponent<ThreeColorWall>();
    auto* sr = wall->gameObject()->AddComponent<SpriteRenderer>();
    wall->spriteRenders = {sr};
    // Two colours cover steps 0 and 1 only, so the third step finds none.
    wall->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    GameObject* boxes[3] = {At("pushBox_Red", {}), At("pushBox_Blue", {}), At("pushBox_Green", {})};
    Frames(1);
    // The right box moves the wall on to step 1, whose colour is blue.
    wall->JudegeColorBox(0, boxes[0]);
    EXPECT_EQ(sr->color, Color(0, 0, 1, 1));
    wall->JudegeColorBox(1, boxes[1]);  // step 2 has no colour: one line, the tint stays
    EXPECT_EQ(wall->curIndex, 2);
    EXPECT_EQ(sr->color, Color(0, 0, 1, 1));
    EXPECT_EQ(Logged("colors has no entry 2"), 1);
    // The third box completes the row, which would set the wall moving. Even with nothing to move,
    // the box is still used up.
    wall->JudegeColorBox(2, boxes[2]);  // no wallMove: one line, nothing else
    EXPECT_EQ(Logged("wallMove is not set"), 1);
    EXPECT_FALSE(boxes[2]->activeSelf());
}
