// Events on level objects: names, colliders, tints, sounds.
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "scripting/LookEvents.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// The contact is hand-made: a Collision2D that holds nothing but its gameObject goes straight to
// the plate, so no physics step takes part. Between the two contacts only the name of the box
// changes, which makes the name the reason that the count goes from 0 to 1.
TEST(LookEvents, RenamingChangesWhichContactTriggersReact) {
    World w;
    LogCapture log;
    GameObject* box = w.CreateObject("Box");
    auto* rename = box->AddComponent<EventChangeName>();
    rename->targetName = "Unit";
    auto* plate = w.CreateObject("Plate")->AddComponent<TriggerCollision>();
    int fired = 0;
    Listen(plate->m_voidEvent, [&] { ++fired; });
    w.Frame();
    Collision2D c;
    c.gameObject = box;
    plate->OnCollisionEnter2D(c);
    EXPECT_EQ(fired, 0);
    rename->ChangeName();
    EXPECT_EQ(box->name(), "Unit");
    plate->OnCollisionEnter2D(c);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(EventChangeName().targetName, "targetName");  // the default name
}

TEST(LookEvents, SpriteColorTintsWithAListEntryAndRefusesOthers) {
    World w;
    LogCapture log;
    auto* lamp = w.CreateObject("Lamp")->AddComponent<SpriteRenderer>();
    auto* e = w.CreateObject("Tinter")->AddComponent<EventSetSpriteColor>();
    e->targetSprite = lamp;
    e->colorList = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    e->SetColor(1);
    EXPECT_EQ(lamp->color, (Color{0, 1, 0, 1}));
    // The two values sit on either side of the valid range: 2 is one past the last index of a
    // two-entry list and -1 is just below the first. After each refusal the lamp must still show
    // the green set by SetColor(1).
    for (int bad : {2, -1}) {
        e->SetColor(bad);
        EXPECT_EQ(lamp->color, (Color{0, 1, 0, 1}));
    }
    // One error per refused call. It is an ASSERT because the next line reads errors[0].
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("EventSetSpriteColor 'Tinter' SetColor: colorList has no entry 2 (2 entries)"), std::string::npos);
}

TEST(LookEvents, SpriteListColorTintsEverySpriteInOrder) {
    World w;
    LogCapture log;
    auto* a = w.CreateObject("A")->AddComponent<SpriteRenderer>();
    auto* b = w.CreateObject("B")->AddComponent<SpriteRenderer>();
    auto* e = w.CreateObject("Tinter")->AddComponent<EventSetSpriteListColor>();
    // The hole sits between two good sprites on purpose: a loop that gave up at the null would
    // tint A and leave B untouched.
    e->spriteList = {a, nullptr, b};
    e->colorList = {{0, 0, 1, 1}};
    e->SetColor(0);
    EXPECT_EQ(a->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(b->color, (Color{0, 0, 1, 1}));  // the empty slot is reported and skipped
    EXPECT_EQ(log.ErrorsContaining("spriteList slot 1 is empty"), 1);
    e->SetColor(1);  // outside colorList: nothing is tinted
    EXPECT_EQ(log.ErrorsContaining("colorList has no entry 1"), 1);
    EXPECT_EQ(a->color, (Color{0, 0, 1, 1}));
}

TEST(LookEvents, MapColorTintsTheTileMap) {
    World w;
    auto* map = w.CreateObject("Ground")->AddComponent<TileMap>();
    auto* e = w.CreateObject("Tinter")->AddComponent<EventSetMapColor>();
    EXPECT_EQ(e->color, (Color{0, 0, 0, 0}));
    e->tileMap = map;
    e->color = {1, 1, 1, 0.25f};
    e->SetTileMapColor();
    EXPECT_EQ(map->GetColor(), (Color{1, 1, 1, 0.25f}));
}

TEST(LookEvents, TintsWithoutTheirTargetsAreLoadErrors) {
    World w;
    // The loader has to find three faults in one object, one per component: the first has a valid
    // target but no colours, the second has colours but a null in slot 1, and the third has
    // nothing set.
    const std::string level = R"({"kind": "level", "root": {"name": "Level_L", "children": [
        {"name": "Lamp", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Tints", "components": [
            {"type": "EventSetSpriteColor", "targetSprite": "Lamp"},
            {"type": "EventSetSpriteListColor", "spriteList": ["Lamp", null], "colorList": ["#FF0000"]},
            {"type": "EventSetMapColor"}]}]}})";
    std::vector<std::string> errors;
    // A faulty level yields no object at all, yet the loader carries on after the first fault and
    // collects the others.
    EXPECT_EQ(LoadLevelText(level, errors, "WLevel/Level_L.json"), nullptr);
    const std::vector<std::string> want = {
        "WLevel/Level_L.json: object 'Tints': component EventSetSpriteColor: field 'colorList': is empty",
        "WLevel/Level_L.json: object 'Tints': component EventSetSpriteListColor: field 'spriteList': slot 1 is empty",
        "WLevel/Level_L.json: object 'Tints': component EventSetMapColor: field 'tileMap': is not set",
    };
    // Comparing the whole vectors fixes the number, the order and the exact text of the messages,
    // so rewording a validation message means changing this list too.
    EXPECT_EQ(errors, want);
}

}  // namespace
