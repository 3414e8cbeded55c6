// The asset format: building trees, fields, references, prefab instances, bindings, validation.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/TileMap.h"
#include "foundation/Events.h"

using namespace eng;

namespace {
// The values leave a gap, so a member's position in the list is not its number. The name table
// passed to RegisterEnum repeats these numbers by hand; a new member must be added in both places
// before asset text can use it.
enum class Mood { Calm = 0, Angry = 3 };

// A component with a field for the kinds of value the level texts below write: numbers, text,
// vector, colour, enum, lists, references and events. The members after the events are not
// registered as fields; they record which operations ran and with what argument, so a test can see
// the effect of an event call.
class Gadget : public Component {
public:
    int count = 0;
    float speed = 1;
    bool on = false;
    std::string label;
    Vec3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Ref<GameObject> target;
    // Refers to a component, not an object. kLevel therefore writes a path and a type,
    // "Door/Knob:TestGadget", where target takes the bare path "Door".
    Ref<Gadget> partner;
    std::vector<Ref<GameObject>> stops;
    // Carries no value of its own, so a call that takes an argument must have it written in the
    // asset as "arg". toggled, in contrast, can hand its own bool to the operation.
    VoidEvent fired;
    BoolEvent toggled;

    int plays = 0;
    // The recorders start at values that differ from what the tests expect (0 against 7, false
    // against true, Calm against Angry), so a call that did not run cannot pass for one that did.
    int lastInt = 0;
    bool lastBool = false;
    Mood lastMood = Mood::Calm;
    void Play() { ++plays; }
    void SetCount(int n) { lastInt = n; }
    void Toggle(bool b) { lastBool = b; }
    void Feel(Mood m) { lastMood = m; }
};

// Asset text reaches the type, its fields and its operations through the strings given here, and
// the expected messages quote them too. Renaming a C++ member is harmless while its string stays;
// changing a string means changing the level texts and messages with it.
TARVO_REGISTER(RegisterAssetTestTypes) {
    RegisterEnum<Mood>("TestMood", {{"Calm", 0}, {"Angry", 3}});
    TypeBuilder<Gadget>("TestGadget")
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("on", &Gadget::on)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("tint", &Gadget::tint)
        .Field("mood", &Gadget::mood)
        .Field("numbers", &Gadget::numbers)
        .Field("target", &Gadget::target)
        .Field("partner", &Gadget::partner)
        .Field("stops", &Gadget::stops)
        .Field("fired", &Gadget::fired)
        .Field("toggled", &Gadget::toggled)
        .Method<&Gadget::Play>("Play")
        .Method<&Gadget::SetCount>("SetCount")
        .Method<&Gadget::Toggle>("Toggle")
        .Method<&Gadget::Feel>("Feel");
}

// Gives a test its own World and its own temporary assets folder. Prefabs, scenes and palettes are
// written into that folder and then loaded by name, so "Prefabs/Box" means Prefabs/Box.json under
// dir.
class AssetTest : public ::testing::Test {
protected:
    World w;
    testsupport::TempDir dir;
    // The root is set through a static call and so is shared by the whole process. Setting it
    // before each test keeps a test from looking in the folder of the one that ran before.
    void SetUp() override { Resources::SetRoot(dir.path()); }
    // Builds from the text in memory. WLevel/T.json does not have to exist: the name is what the
    // messages begin with. On a mistake the result is null and errors holds the reasons.
    GameObject* Build(const std::string& text, std::vector<std::string>& errors) { return AssetLoader::Build(text, "WLevel/T.json", errors); }
};

// Paths in the text start below the root object, so the door is "Door" and not "Level_T/Door". The
// typo test looks up pieces of this text literally, spaces and quotes included, so rewording or
// reformatting it can stop those cases from finding their place.
const char* kLevel = R"({
  "kind": "level",
  "root": {
    "name": "Level_T",
    "components": [ { "type": "TestGadget", "count": 3, "speed": 2.5, "on": true, "label": "hi",
                      "offset": [1, 2], "tint": "#FF800080", "mood": "Angry", "numbers": [1, 2, 3],
                      "target": "Door", "partner": "Door/Knob:TestGadget", "stops": ["Door", "Door/Knob"],
                      "fired": [ "Door/Knob:TestGadget.Play", { "call": "Door/Knob:TestGadget.SetCount", "arg": 7 },
                                 { "call": "Door.SetActive", "arg": false },
                                 { "call": "Door/Knob:TestGadget.Feel", "arg": "Angry" } ],
                      "toggled": [ "Door/Knob:TestGadget.Toggle" ] } ],
    "children": [
      { "name": "Door", "pos": [4, 1], "rot": 90, "scale": [2, 3],
        "children": [ { "name": "Knob", "components": [ { "type": "TestGadget" } ] } ] }
    ]
  }
})";
}  // namespace

TEST_F(AssetTest, BuildsFieldsReferencesAndBindings) {
    std::vector<std::string> errors;
    GameObject* proto = Build(kLevel, errors);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    // The built tree is a prototype that belongs to no world. The checks that follow run on the
    // copy made by Instantiate, so they also show that references and event calls were carried
    // over to the copy's own objects.
    EXPECT_FALSE(proto->inWorld());
    GameObject* level = w.Instantiate(proto);
    auto* g = level->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    // The asset gives two numbers, [1, 2]; the missing z becomes 0.
    EXPECT_EQ(g->offset, (Vec3{1, 2, 0}));
    // "#FF800080" reads as red FF, green 80, blue 00, alpha 80. Hex 80 is 128, so green and alpha
    // are both 128 / 255, about 0.502.
    EXPECT_NEAR(g->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->mood, Mood::Angry);
    EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
    GameObject* door = level->transform()->Find("Door")->gameObject();
    auto* knob = level->transform()->Find("Door/Knob")->gameObject()->GetComponent<Gadget>();
    EXPECT_EQ(g->target.get(), door);
    EXPECT_EQ(g->partner.get(), knob);
    ASSERT_EQ(g->stops.size(), 2u);
    EXPECT_EQ(g->stops[1].get(), knob->gameObject());
    // A single number for "rot" is a turn about z in degrees.
    EXPECT_NEAR(door->transform()->localEulerAngles().z, 90, 1e-3);
    // A missing z in "scale" becomes 1, unlike in a position, where it becomes 0.
    EXPECT_EQ(door->transform()->localScale(), (Vec3{2, 3, 1}));

    // One Invoke runs the four listed calls: Play, SetCount with 7, Door.SetActive with false, and
    // Feel with "Angry" turned into the enum value. The four checks below match them one to one.
    g->fired.Invoke();
    EXPECT_EQ(knob->plays, 1);
    EXPECT_EQ(knob->lastInt, 7);
    EXPECT_EQ(knob->lastMood, Mood::Angry);
    EXPECT_FALSE(door->activeSelf());
    g->toggled.Invoke(true);  // the event's own value reaches a bool operation
    EXPECT_TRUE(knob->lastBool);

    // A destroyed target is skipped, not called.
    w.DestroyImmediate(knob);
    // Three of the four calls still point at the destroyed Gadget. Nothing is checked afterwards
    // because knob now dangles and must not be read; the test passes by getting through the
    // Invoke.
    g->fired.Invoke();
}

TEST_F(AssetTest, TyposAreRefusedWithFileObjectComponentAndField) {
    struct Case {
        // Replaces the text from, which must occur in kLevel, by to. expect is a fragment of the
        // first message, so it may start at the object or further in, at the field.
        std::string from, to, expect;
    } cases[] = {
        {"\"type\": \"TestGadget\", \"count\"", "\"type\": \"TestGadgett\", \"count\"", "object 'Level_T': component TestGadgett: unknown component type \"TestGadgett\""},
        {"\"speed\": 2.5", "\"sped\": 2.5", "object 'Level_T': component TestGadget: field 'sped': TestGadget has no field \"sped\""},
        {"TestGadget.SetCount", "TestGadget.SetCont", "field 'fired': call \"Door/Knob:TestGadget.SetCont\": TestGadget has no operation \"SetCont\""},
        {"\"target\": \"Door\"", "\"target\": \"Dor\"", "field 'target': reference \"Dor\": no object at path \"Dor\""},
        {"\"mood\": \"Angry\"", "\"mood\": \"Happy\"", "field 'mood': \"Happy\" is not a member of TestMood"},
        {"\"count\": 3", "\"count\": \"three\"", "field 'count': expected an integer, got a string"},
        {"\"rot\": 90", "\"rott\": 90", "object 'Door': unknown key \"rott\""},
    };
    for (auto& c : cases) {
        // Starts from a fresh copy of kLevel, so the edits of earlier cases do not pile up and the
        // one typo explains the message.
        std::string text = kLevel;
        // find gives the first match, which matters if a case's text were to occur more than once
        // in kLevel.
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::vector<std::string> errors;
        EXPECT_EQ(Build(text, errors), nullptr) << c.to;
        ASSERT_FALSE(errors.empty()) << c.to;
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the message starts with the file name.
        EXPECT_EQ(errors.front().rfind("WLevel/T.json: ", 0), 0u) << errors.front();
        EXPECT_NE(errors.front().find(c.expect), std::string::npos) << errors.front();
    }
}

TEST_F(AssetTest, SyntaxErrorsNameTheFile) {
    std::vector<std::string> errors;
    EXPECT_EQ(Build("{ \"kind\": \"level\", ", errors), nullptr);
    // Text cut off in the middle gives a single message. The parser's own wording after "invalid
    // JSON" is left open here.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WLevel/T.json: invalid JSON"), std::string::npos);
}

TEST_F(AssetTest, PrefabInstancesCopyAndOverride) {
    // The paths in the prefab start at its own root, so the child is "Lid", not "Box/Lid".
    testsupport::WriteFile(dir.File("Prefabs/Box.json"), R"({"kind":"prefab","root":{"name":"Box",
      "components":[{"type":"TestGadget","count":1,"target":"Lid","fired":["Lid:TestGadget.Play"]}],
      "children":[{"name":"Lid","components":[{"type":"TestGadget","label":"lid"}]}]}})");
    // Box1 changes nothing but name and position. Box2 uses both ways to override: a "components"
    // entry, matched by type, for the instance's own root, and "set", keyed by path and type, for
    // an object deeper in the prefab.
    std::string text = R"({"kind":"level","root":{"name":"L","children":[
      {"prefab":"Prefabs/Box","name":"Box1","pos":[5,0]},
      {"prefab":"Prefabs/Box","name":"Box2","components":[{"type":"TestGadget","count":9}],
       "set":{"Lid:TestGadget":{"label":"open"}}}]}})";
    std::vector<std::string> errors;
    GameObject* proto = Build(text, errors);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* level = w.Instantiate(proto);
    GameObject* b1 = level->transform()->Find("Box1")->gameObject();
    GameObject* b2 = level->transform()->Find("Box2")->gameObject();
    EXPECT_EQ(b1->transform()->localPosition().x, 5);
    EXPECT_EQ(b1->GetComponent<Gadget>()->count, 1);
    EXPECT_EQ(b2->GetComponent<Gadget>()->count, 9);
    // The entry's TestGadget changed the prefab's component. Had it been added as a second one,
    // the size would be 2.
    EXPECT_EQ(b2->components().size(), 1u);
    auto* lid2 = b2->transform()->Find("Lid")->gameObject()->GetComponent<Gadget>();
    EXPECT_EQ(lid2->label, "open");
    // Box2's override of the label must not show in Box1, which comes from the same prefab.
    EXPECT_EQ(b1->transform()->Find("Lid")->gameObject()->GetComponent<Gadget>()->label, "lid");
    // References inside each copy point into that copy.
    EXPECT_EQ(b2->GetComponent<Gadget>()->target.get(), lid2->gameObject());
    // The call written as "Lid:TestGadget.Play" must reach Box2's own lid, as the target reference
    // does.
    b2->GetComponent<Gadget>()->fired.Invoke();
    EXPECT_EQ(lid2->plays, 1);
}

TEST_F(AssetTest, PrefabThatIncludesItselfIsRefused) {
    testsupport::WriteFile(dir.File("Prefabs/Loop.json"), R"({"kind":"prefab","root":{"name":"Loop","children":[{"prefab":"Prefabs/Loop"}]}})");
    std::vector<std::string> errors;
    // Loaded by name, because the loop closes only when the prefab finds its own resource name
    // again.
    EXPECT_EQ(Resources::LoadAsset("Prefabs/Loop", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("includes itself"), std::string::npos) << errors.front();
}

TEST_F(AssetTest, ResourceNamesCannotLeaveTheAssetsFolder) {
    // The file has to exist: "Sound/../Sound/Ding", "Sound//Ding" and "./Sound/Ding" would all
    // lead to it on disk, so their refusal comes from the form of the name and not from a missing
    // file.
    testsupport::WriteFile(dir.File("Sound/Ding.wav"), "x");
    std::string p;
    EXPECT_TRUE(Resources::Resolve("Sound/Ding", ".wav", p));
    for (const char* bad : {"../Sound/Ding", "/etc/passwd", "Sound/../Sound/Ding", "Sound\\Ding", "", "Sound//Ding", "./Sound/Ding"})
        EXPECT_FALSE(Resources::Resolve(bad, ".wav", p)) << bad;
}

TEST_F(AssetTest, ScenesWakeInExecutionOrderAndReplaceTheOldScene) {
    testsupport::WriteFile(dir.File("Scenes/A.json"), R"({"kind":"scene","objects":[{"name":"One"},{"name":"Two","children":[{"name":"Inner"}]}]})");
    testsupport::WriteFile(dir.File("Scenes/B.json"), R"({"kind":"scene","objects":[{"name":"Three"}]})");
    // A scene is named without its folder and ending: "A" stands for Scenes/A.json. Its "objects"
    // become roots of the world, so a world path begins with the root's name, as in "Two/Inner".
    ASSERT_TRUE(SceneLoader::LoadScene("A"));
    EXPECT_NE(w.FindByPath("Two/Inner"), nullptr);
    // One and Two are roots; Inner hangs below Two and is not counted.
    EXPECT_EQ(w.roots().size(), 2u);
    ASSERT_TRUE(SceneLoader::LoadScene("B"));
    EXPECT_EQ(w.FindByPath("One"), nullptr);
    EXPECT_NE(w.FindByPath("Three"), nullptr);
    EXPECT_FALSE(SceneLoader::LoadScene("Missing"));
    EXPECT_NE(w.FindByPath("Three"), nullptr);  // a failed load keeps the scene
}

TEST_F(AssetTest, ARepeatedPieceIsCopiesSideBySideEachWithTheEntrysKeys) {
    testsupport::WriteFile(dir.File("Prefabs/Box.json"), R"({"kind":"prefab","root":{"name":"Box",
      "components":[{"type":"TestGadget","count":1,"target":"Lid"}],
      "children":[{"name":"Lid","components":[{"type":"TestGadget","label":"lid"}]}]}})");
    // With "first" 1 the boxes are numbered 1 to 3; without it numbering starts at 0, giving Row0
    // and Row1. Repeats nest: 2 rows of 4 spikes make 8 spikes, and each row numbers its own from
    // 0.
    std::string text = R"({"kind":"level","root":{"name":"L","children":[
      {"name":"A"},
      {"prefab":"Prefabs/Box","name":"Box","repeat":{"count":3,"spacing":[1.5,-0.25],"first":1},"pos":[2,1],
       "components":[{"type":"TestGadget","count":9}],"set":{"Lid:TestGadget":{"label":"open"}}},
      {"name":"Row","repeat":{"count":2,"spacing":[0,0,2]},"children":[
        {"name":"Spike","repeat":{"count":4,"spacing":[1,0]},"pos":[-0.3,0],"components":[{"type":"TestGadget","target":"Box2"}]}]},
      {"name":"B","components":[{"type":"TestGadget","target":"Box3","stops":["Row1/Spike3","Box1/Lid"]}]}]}})";
    std::vector<std::string> errors;
    GameObject* proto = Build(text, errors);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* level = w.Instantiate(proto);
    Transform* t = level->transform();
    std::vector<std::string> names;
    for (size_t i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->gameObject()->name());
    // The copies stand where their entry stood, between A and B, in the order of their numbers.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Box1", "Box2", "Box3", "Row0", "Row1", "B"}));
    auto at = [&](const char* path) { return t->Find(path)->gameObject(); };
    // Copy i stands i spacings from the first, as exactly as if its place were written out.
    EXPECT_EQ(at("Box1")->transform()->localPosition(), (Vec3{2, 1, 0}));
    // The offset counts copies from zero, whatever "first" says. Box2 is the second copy, so it
    // moves by one spacing: 2 + 1.5 = 3.5 and 1 - 0.25 = 0.75. Box3 moves by two: 5 and 0.5.
    EXPECT_EQ(at("Box2")->transform()->localPosition(), (Vec3{3.5f, 0.75f, 0}));
    EXPECT_EQ(at("Box3")->transform()->localPosition(), (Vec3{5, 0.5f, 0}));
    EXPECT_EQ(at("Row1")->transform()->localPosition(), (Vec3{0, 0, 2}));
    EXPECT_EQ(at("Row0/Spike1")->transform()->localPosition(), (Vec3{0.7f, 0, 0}));
    // The expected x is added in double and rounded to float once, as if 2.7 had been written.
    // Rounding -0.3 to float before adding 3 could end on a neighbouring value.
    EXPECT_EQ(at("Row1/Spike3")->transform()->localPosition(), (Vec3{float(-0.3 + 3.0), 0, 0}));
    for (const char* box : {"Box1", "Box2", "Box3"}) {
        SCOPED_TRACE(box);
        auto* g = at(box)->GetComponent<Gadget>();
        EXPECT_EQ(g->count, 9);  // the entry's overrides reach every copy
        GameObject* lid = at(box)->transform()->Find("Lid")->gameObject();
        EXPECT_EQ(lid->GetComponent<Gadget>()->label, "open");
        EXPECT_EQ(g->target.get(), lid);  // references inside the prefab stay inside each copy
    }
    // The spikes write "Box2" although they sit inside a row: the path is looked up from the
    // level's root, so spikes of both rows find the same box.
    for (const char* spike : {"Row0/Spike0", "Row0/Spike3", "Row1/Spike0", "Row1/Spike2"})
        EXPECT_EQ(at(spike)->GetComponent<Gadget>()->target.get(), at("Box2")) << spike;  // paths from the file's root
    // Elsewhere in the level a copy is reached by its name.
    auto* b = at("B")->GetComponent<Gadget>();
    EXPECT_EQ(b->target.get(), at("Box3"));
    ASSERT_EQ(b->stops.size(), 2u);
    EXPECT_EQ(b->stops[0].get(), at("Row1/Spike3"));
    EXPECT_EQ(b->stops[1].get(), at("Box1/Lid"));
}

TEST_F(AssetTest, TileMapsDrawWithTheirPaletteAndTheirOwnLegendOverIt) {
    testsupport::WriteFile(dir.File("Palettes/Ground.json"), R"({"kind":"palette","legend":["T=t/top","l=t/fill","#=t/brick"]})");
    // In Solid, '#' and 'b' draw the same sprite t/a, but solidChars names 'b' alone.
    std::string text = R"({"kind":"level","root":{"name":"L","children":[
      {"name":"Plain","components":[{"type":"TileMap","palette":"Palettes/Ground","rows":["TT","ll"]}]},
      {"name":"Snow","components":[{"type":"TileMap","palette":"Palettes/Ground","legend":["T=t/snow","x=t/box"],"rows":["Tx#"]}]},
      {"name":"Solid","components":[{"type":"TileMap","legend":["#=t/a","b=t/a"],"solidChars":"b","rows":["#b#b"]}]}]}})";
    // Calls Rebuild at each lookup, so the tiles read next reflect the palette as it is known at
    // that moment. The palette checks at the end depend on this.
    auto map = [&](GameObject* level, const char* name) {
        auto* m = level->transform()->Find(name)->gameObject()->GetComponent<TileMap>();
        m->Rebuild();
        return m;
    };
    std::vector<std::string> errors;
    GameObject* proto = Build(text, errors);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* level = w.Instantiate(proto);
    // Rows are written top to bottom while y counts upwards: of two rows, the first, "TT", lies at
    // y 1 and the second, "ll", at y 0.
    EXPECT_EQ(map(level, "Plain")->GetTile(1, 1), "t/top");
    EXPECT_EQ(map(level, "Plain")->GetTile(0, 0), "t/fill");
    TileMap* snow = map(level, "Snow");
    EXPECT_EQ(snow->GetTile(0, 0), "t/snow");  // replaced by the map's legend
    EXPECT_EQ(snow->GetTile(1, 0), "t/box");   // added by it
    EXPECT_EQ(snow->GetTile(2, 0), "t/brick"); // from the palette
    // Two characters drawing one sprite keep their own solidity.
    std::vector<std::tuple<int, int, int>> runs;
    // In "#b#b" the solid cells are x 1 and x 3, giving two runs of length 1. If solidity went by
    // sprite, the row would be one run of length 4.
    for (auto& r : map(level, "Solid")->SolidRuns()) runs.emplace_back(r.x, r.y, r.length);
    EXPECT_EQ(runs, (std::vector<std::tuple<int, int, int>>{{1, 0, 1}, {3, 0, 1}}));

    // A palette is read once: a change to its file shows after the cache is cleared, not before.
    testsupport::WriteFile(dir.File("Palettes/Ground.json"), R"({"kind":"palette","legend":["T=t/moss","l=t/fill","#=t/brick"]})");
    // Even a new instance, made after the file changed, still shows the old sprite.
    GameObject* again = w.Instantiate(proto);
    EXPECT_EQ(map(again, "Plain")->GetTile(0, 1), "t/top");
    Resources::ClearCache();
    // The component is the same as before; clearing the cache and rebuilding is enough to bring in
    // the new sprite.
    EXPECT_EQ(map(again, "Plain")->GetTile(0, 1), "t/moss");
}
