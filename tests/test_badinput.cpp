// Malformed assets: each gives one clear message naming the file, object, component and field, and
// nothing is half-loaded; inputs found by the fuzzers replay here under the normal build.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TileMap.h"
#include "fuzz/harness/Harness.h"
#include "fuzz/harness/Probes.h"
#include "tests/test_badinput_support.h"

using namespace badinput;
using fuzzh::Probe;
using fuzzh::ProbeTarget;

namespace {

// A level whose root "Level" holds `comps` and the children Tip (a ProbeTarget, with Tip/Deep), Door and
// Block (a Probe).
std::string Level(const std::string& comps, const std::string& rootKeys = "") {
    // Both arguments are pasted in as raw JSON. rootKeys stands before "components", so a
    // non-empty value has to end with a comma, as in "pos": [1], while comps may be empty and then
    // leaves an empty list. References in the fields are looked up from the root, so the tests
    // write "Tip/Deep" and not "Level/Tip/Deep".
    return R"({"kind": "level", "root": {"name": "Level", )" + rootKeys + R"("components": [)" + comps + R"(],
      "children": [{"name": "Tip", "components": [{"type": "ProbeTarget"}], "children": [{"name": "Deep"}]},
                   {"name": "Door"}, {"name": "Block", "components": [{"type": "Probe"}]}]}})";
}
// The same with one Probe on the root holding `fields`.
std::string ProbeLevel(const std::string& fields) { return Level(R"({"type": "Probe", )" + fields + "}"); }

// A level whose root holds the children `children` (JSON objects, comma-separated).
std::string Children(const std::string& children) { return R"({"kind": "level", "root": {"name": "Level", "children": [)" + children + "]}}"; }
// A level whose one child "Map" has a TileMap with `fields`.
std::string MapLevel(const std::string& fields) { return Children(R"({"name": "Map", "components": [{"type": "TileMap", )" + fields + "}]}"); }

// A level whose root has one child "X", an instance of the prefab named by the JSON string `prefab`.
std::string InstanceLevel(const std::string& prefab, const std::string& keys = "") {
    // prefab must be a complete JSON value with its quotes, since a test may pass something that
    // needs escaping. keys follows the name and so has to bring its own leading comma, as the
    // override cases do with , "set": {...}.
    return R"({"kind": "level", "root": {"name": "Level", "children": [{"prefab": )" + prefab + R"(, "name": "X")" + keys + "}]}}";
}

// Turns arbitrary bytes into a JSON string literal, so that a name with control characters reaches
// the loader as that name instead of breaking the JSON around it. The string_view carries a
// length, so a zero byte in the middle is kept.
std::string JsonString(std::string_view s) {
    std::string out = "\"";
    // The unsigned type matters: where char is signed, a UTF-8 byte such as 0xe5 would be
    // negative, pass the test for less than 0x20 and be escaped by mistake.
    for (unsigned char c : s) {
        char buf[8];
        if (c < 0x20 || c == '"' || c == '\\') {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Writes all the openings and then all the closings with nothing between them: "[" and "]" at
// depth 2 give "[[]]". Where the innermost level needs content, the caller inserts it after depth
// times the length of open.
std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Writes an asset into the probe assets folder, loads it by name and keeps the result in root. The
// folder is the same for all tests of the fixture, so files written by one test can still be there
// in the next; Load overwrites its file before reading it.
class BadAsset : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test of the fixture, so the registration is requested many times in one
        // process.
        fuzzh::RegisterProbeTypes();
        eng::Resources::SetRoot(fuzzh::ProbeAssetsDir());
    }
    // Two tests write different texts under the name WLevel/Level_Good. Clearing the cache in
    // between makes the second one read its own file and not what was kept from the first.
    void TearDown() override { eng::Resources::ClearCache(); }

    // Writes `text` as the asset `name` and loads it; a tree that loads must come without messages.
    std::vector<std::string> Load(const std::string& name, std::string_view text) {
        // The file must be on disk before LoadAsset looks for it. name has no ending, because the
        // loader takes resource names; ".json" is added here for the file alone.
        WriteFile(std::filesystem::path(fuzzh::ProbeAssetsDir()) / (name + ".json"), text);
        std::vector<std::string> errors;
        root = eng::Resources::LoadAsset(name, errors);
        // Holds the loader to one rule in both directions: a tree comes without messages, and a
        // null result comes with at least one. errors.front() is evaluated only if the expectation
        // fails, that is when errors is not empty.
        if (root) EXPECT_TRUE(errors.empty()) << errors.front();
        else EXPECT_FALSE(errors.empty()) << name << " refused without a message";
        return errors;
    }
    // Finds a component in the tree of the last Load. An empty path means the root object itself,
    // which Find is not asked for; a path that leads nowhere gives null. root is used without a
    // check, so a test has to assert that it loaded before calling this.
    template <class T>
    T* Get(const std::string& path) {
        eng::Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    eng::World world;
    // Set by each Load and null when the asset was refused, so it speaks for the latest asset
    // only.
    eng::GameObject* root = nullptr;
};

// One row of the mistake table: a label for the failure output, the whole asset text, and the
// message it must give.
struct Case {
    const char* what;
    std::string text;
    std::string error;  // the one message expected, after "WLevel/Level_Bad.json: "
};

// Stricter than the typo test in test_assets.cpp: the asset must give exactly one message,
// compared in full. Any change to a message's wording, punctuation or order of parts has to be
// made here as well.
TEST_F(BadAsset, EachMistakeGivesOneMessageNamingFileObjectComponentAndField) {
    const std::string P = "object 'Level': component Probe: ";
    // The message for an unknown field ends with the complete list of the type's fields. Adding,
    // renaming or reordering a field of Probe changes that text, and this string has to follow.
    const std::string probeHas = "; Probe has: i, f, b, s, v2, v3, color, mode, obj, target, anyComp, ints, floats, bools, strings, points, "
                                 "colors, modes, objs, targets, onVoid, onBool, onInt, onFloat, onTransform, onObject, onPair, enabled";
    const std::string M = "object 'Map': component TileMap: ";
    // A row should hold a single mistake, or it yields more than one message. Limits are tried
    // just beyond their edge: a count of 0 and of 257 for the range 1 to 256, -2147483649 for an
    // int. The object limit is tried with nested repeats: a Row with its 100 S is 101 objects, and
    // 256 of those are 25856, more than 20000. Mistakes in a repeated piece are expected under the
    // first copy's name, S0 for "S".
    const std::vector<Case> cases = {
        // Typos in names.
        {"type name", Level(R"({"type": "Prob"})"), "object 'Level': component Prob: unknown component type \"Prob\"; did you mean \"Probe\"?"},
        {"type name on a child", R"({"kind": "level", "root": {"name": "Level", "children": [{"name": "A", "children": [
            {"name": "B", "components": [{"type": "ProbeTarget"}, {"type": "probe"}]}]}]}})",
         "object 'A/B': component probe: unknown component type \"probe\"; did you mean \"Probe\"?"},
        {"field name", ProbeLevel(R"("ii": 3)"), P + "field 'ii': Probe has no field \"ii\" (did you mean \"i\"?)" + probeHas},
        {"field of the base type on the base", Level(R"({"type": "Probe", "extra": 1})"), P + "field 'extra': Probe has no field \"extra\"" + probeHas},
        {"operation name", ProbeLevel(R"("onVoid": ["Tip:ProbeTarget.Hitt"])"),
         P + "field 'onVoid': call \"Tip:ProbeTarget.Hitt\": ProbeTarget has no operation \"Hitt\""},
        {"object operation name", ProbeLevel(R"("onBool": ["Door.SetActiv"])"),
         P + "field 'onBool': call \"Door.SetActiv\": GameObject has no operation \"SetActiv\""},
        {"type in a call", ProbeLevel(R"("onVoid": ["Tip:ProbeTarjet.Hit"])"),
         P + "field 'onVoid': call \"Tip:ProbeTarjet.Hit\": unknown component type \"ProbeTarjet\""},
        {"call without operation", ProbeLevel(R"("onVoid": ["Tip:ProbeTarget"])"),
         P + "field 'onVoid': call \"Tip:ProbeTarget\": expected \"Path:Type.Method\" or \"Path.SetActive\""},
        {"key of a call", ProbeLevel(R"("onVoid": [{"call": "Tip:ProbeTarget.Label", "args": "x"}])"),
         P + "field 'onVoid': call 0: unknown key \"args\""},
        {"object key", Level("", R"("postion": [1, 2], )"), "object 'Level': unknown key \"postion\""},
        {"top-level key", R"({"kind": "level", "roots": {}, "root": {"name": "Level"}})", "unknown top-level key \"roots\""},
        {"kind", R"({"kind": "levle", "root": {"name": "Level"}})", "\"kind\" must be \"scene\", \"prefab\" or \"level\""},
        {"abstract type", Level(R"({"type": "ProbeAbstract"})"),
         "object 'Level': component ProbeAbstract: component type \"ProbeAbstract\" cannot be placed (abstract)"},
        // Values of the wrong kind.
        {"int from a string", ProbeLevel(R"("i": "3")"), P + "field 'i': expected an integer, got a string"},
        {"int from a fraction", ProbeLevel(R"("i": 2.5)"), P + "field 'i': expected an integer, got 2.5"},
        {"float from a bool", ProbeLevel(R"("f": true)"), P + "field 'f': expected a number, got a bool"},
        {"bool from a number", ProbeLevel(R"("b": 1)"), P + "field 'b': expected true or false, got a number"},
        {"string from a list", ProbeLevel(R"("s": ["a"])"), P + "field 's': expected a string, got a list"},
        {"vector of one number", ProbeLevel(R"("v2": [1])"), P + "field 'v2': expected [x, y], got a list"},
        {"vector of strings", ProbeLevel(R"("v3": ["1", 2])"), P + "field 'v3': expected numbers in [x, y] or [x, y, z]"},
        {"colour", ProbeLevel(R"("color": "#GG0000")"),
         P + "field 'color': expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"#GG0000\""},
        {"enum member", ProbeLevel(R"("mode": "Near")"), P + "field 'mode': \"Near\" is not a member of ProbeMode"},
        {"enum value", ProbeLevel(R"("mode": 3)"), P + "field 'mode': 3 is not a value of ProbeMode"},
        {"reference from a number", ProbeLevel(R"("obj": 3)"),
         P + "field 'obj': expected a reference \"Path/To/Object\" or \"Path:Type\", got a number"},
        {"list from an object", ProbeLevel(R"("ints": {"a": 1})"), P + "field 'ints': expected a list"},
        {"list element", ProbeLevel(R"("ints": [1, "2", 3])"), P + "field 'ints[1]': expected an integer, got a string"},
        {"event from a string", ProbeLevel(R"("onVoid": "Tip:ProbeTarget.Hit")"), P + "field 'onVoid': expected a list of calls, got a string"},
        {"argument kind", ProbeLevel(R"("onVoid": [{"call": "Block:Probe.SetCount", "arg": "7"}])"),
         P + "field 'onVoid': call \"Block:Probe.SetCount\": SetCount takes int; the given arg does not fit"},
        {"missing argument", ProbeLevel(R"("onVoid": ["Door.SetActive"])"),
         P + "field 'onVoid': call \"Door.SetActive\": SetActive takes bool; give \"arg\""},
        {"enum argument", ProbeLevel(R"("onVoid": [{"call": "Block:Probe.SetMode", "arg": "Near"}])"),
         P + "field 'onVoid': \"Near\" is not a member of ProbeMode"},
        {"enabled", Level(R"({"type": "Probe", "enabled": "no"})"), P + "field 'enabled': expected true or false"},
        {"active", Level("", R"("active": "yes", )"), "object 'Level': 'active' must be true or false"},
        {"layer name", Level("", R"("layer": "Ground", )"), "object 'Level': unknown layer \"Ground\""},
        {"position", Level("", R"("pos": [1], )"), "object 'Level': 'pos' must be [x, y] or [x, y, z]"},
        {"components not a list", R"({"kind": "level", "root": {"name": "Level", "components": {"type": "Probe"}}})",
         "object 'Level': 'components' must be a list"},
        {"children not a list", R"({"kind": "level", "root": {"name": "Level", "children": {"name": "A"}}})",
         "object 'Level': 'children' must be a list"},
        {"child not an object", R"({"kind": "level", "root": {"name": "Level", "children": [{"name": "A", "children": ["B"]}]}})",
         "object 'A': an object must be a JSON object"},
        {"component without type", Level(R"({"tipe": "Probe"})"), "object 'Level': component 0 needs a \"type\""},
        {"override outside an instance", Level("", R"("set": {"Tip": {"active": false}}, )"),
         "object 'Level': \"set\" is only for prefab instances"},
        {"file holding a list", "[1, 2]", "the file must hold one JSON object"},
        {"level without root", R"({"kind": "level"})", "a level needs a \"root\" object"},
        // References to what is not there.
        {"object path", ProbeLevel(R"("obj": "Tip/Nope")"), P + "field 'obj': reference \"Tip/Nope\": no object at path \"Tip/Nope\""},
        {"component on the object", ProbeLevel(R"("target": "Door")"),
         P + "field 'target': reference \"Door\": object \"Door\" has no ProbeTarget"},
        {"component of another type", ProbeLevel(R"("target": "Block:Probe")"),
         P + "field 'target': reference \"Block:Probe\": Probe is not a ProbeTarget"},
        {"type in a reference", ProbeLevel(R"("anyComp": "Tip:Nope")"),
         P + "field 'anyComp': reference \"Tip:Nope\": unknown component type \"Nope\""},
        {"list element reference", ProbeLevel(R"("objs": [".", "Tip", "Gone"])"),
         P + "field 'objs[2]': reference \"Gone\": no object at path \"Gone\""},
        {"call target", ProbeLevel(R"("onVoid": ["Gone:ProbeTarget.Hit"])"), P + "field 'onVoid': reference \"Gone\": no object at path \"Gone\""},
        {"call target component", ProbeLevel(R"("onVoid": ["Door:ProbeTarget.Hit"])"),
         P + "field 'onVoid': reference \"Door\": object \"Door\" has no ProbeTarget"},
        {"call argument object", ProbeLevel(R"("onVoid": [{"call": "Block:Probe.Aim", "arg": "Door"}])"),
         P + "field 'onVoid': reference \"Door\": object \"Door\" has no ProbeTarget"},
        // Prefab instances that cannot be made.
        {"missing prefab", InstanceLevel(R"("Prefabs/Nope")"),
         "object 'X': prefab \"Prefabs/Nope\" could not be loaded: Prefabs/Nope.json: no such asset"},
        {"prefab that includes itself", InstanceLevel(R"("Prefabs/Loop")"),
         "object 'X': prefab \"Prefabs/Loop\" could not be loaded: Prefabs/Loop.json: prefab \"Prefabs/Loop\" could not be loaded: "
         "Prefabs/Loop.json: prefab includes itself"},
        {"prefabs that include each other", InstanceLevel(R"("Prefabs/LoopA")"),
         "object 'X': prefab \"Prefabs/LoopA\" could not be loaded: Prefabs/LoopA.json: prefab \"Prefabs/LoopB\" could not be loaded: "
         "Prefabs/LoopB.json: prefab \"Prefabs/LoopA\" could not be loaded: Prefabs/LoopA.json: prefab includes itself"},
        {"level that includes itself", InstanceLevel(R"("WLevel/Level_Bad")"),
         "object 'X': prefab \"WLevel/Level_Bad\" could not be loaded: WLevel/Level_Bad.json: prefab includes itself"},
        {"broken prefab", InstanceLevel(R"("Prefabs/Broken")"),
         "object 'X': prefab \"Prefabs/Broken\" could not be loaded: Prefabs/Broken.json: invalid JSON: [json.exception.parse_error.101] "
         "parse error at line 1, column 29: syntax error while parsing object key - unexpected end of input; expected string literal"},
        {"override path", InstanceLevel(R"("Prefabs/Probe")", R"(, "set": {"Tip/Nope": {"active": false}})"),
         "object 'X': set \"Tip/Nope\": no object at path \"Tip/Nope\""},
        {"override key", InstanceLevel(R"("Prefabs/Probe")", R"(, "set": {"Tip": {"actve": false}})"),
         "object 'X': set \"Tip\": unknown key \"actve\""},
        // Repeated pieces.
        {"repeat not an object", Children(R"({"name": "S", "repeat": 3})"), "object 'S': 'repeat' must be {\"count\": N, \"spacing\": [dx, dy]}"},
        {"repeat without a count", Children(R"({"name": "S", "repeat": {"spacing": [1, 0]}})"),
         "object 'S': 'repeat': \"count\" must be a whole number from 1 to 256"},
        {"repeat of no copies", Children(R"({"name": "S", "repeat": {"count": 0, "spacing": [1, 0]}})"),
         "object 'S': 'repeat': \"count\" must be a whole number from 1 to 256, got 0"},
        {"repeat of too many copies", Children(R"({"name": "S", "repeat": {"count": 257, "spacing": [1, 0]}})"),
         "object 'S': 'repeat': \"count\" must be a whole number from 1 to 256, got 257"},
        {"repeat count as text", Children(R"({"name": "S", "repeat": {"count": "3", "spacing": [1, 0]}})"),
         "object 'S': 'repeat': \"count\" must be a whole number from 1 to 256, got \"3\""},
        {"repeat without a spacing", Children(R"({"name": "S", "repeat": {"count": 3}})"), "object 'S': 'repeat': \"spacing\" [dx, dy] is missing"},
        {"repeat spacing of one number", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": [1]}})"),
         "object 'S': 'repeat': \"spacing\" must be [dx, dy] or [dx, dy, dz] in numbers"},
        {"repeat spacing of text", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": ["1", 0]}})"),
         "object 'S': 'repeat': \"spacing\" must be [dx, dy] or [dx, dy, dz] in numbers"},
        {"repeat spacing beyond float", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": [1e300, 0]}})"),
         "object 'S': 'repeat': \"spacing\" must be [dx, dy] or [dx, dy, dz] in numbers"},
        {"repeat in one place", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": [0, 0]}})"),
         "object 'S': 'repeat': \"spacing\" of nothing would put every copy in one place"},
        {"repeat from a negative number", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": [1, 0], "first": -1}})"),
         "object 'S': 'repeat': \"first\" must be a whole number from 0 to 1000000, got -1"},
        {"repeat key misspelt", Children(R"({"name": "S", "repeat": {"count": 3, "step": [1, 0], "spacing": [1, 0]}})"),
         "object 'S': 'repeat': unknown key \"step\""},
        {"repeated root", Level("", R"("repeat": {"count": 2, "spacing": [1, 0]}, )"), "object 'Level': the file's root object cannot be repeated"},
        {"copy named like the object beside it", Children(R"({"name": "S1"}, {"name": "S", "repeat": {"count": 2, "spacing": [1, 0]}})"),
         "object 'S1': 'repeat' makes a copy named \"S1\" beside another object of that name"},
        {"repeats inside repeats past the object limit",
         Children(R"({"name": "Row", "repeat": {"count": 256, "spacing": [0, 1]}, "children": [{"name": "S", "repeat": {"count": 100, "spacing": [1, 0]}}]})"),
         "object 'Row0': 'repeat': 256 copies of 101 objects would make more than 20000 objects in the file"},
        // A mistake inside a repeated piece is told once, not once per copy.
        {"field of a repeated piece", Children(R"({"name": "S", "repeat": {"count": 5, "spacing": [1, 0]}, "components": [{"type": "Probe", "ii": 1}]})"),
         "object 'S0': component Probe: field 'ii': Probe has no field \"ii\" (did you mean \"i\"?)" + probeHas},
        {"reference of a repeated piece", Children(R"({"name": "S", "repeat": {"count": 5, "spacing": [1, 0]}, "components": [{"type": "Probe", "obj": "Gone"}]})"),
         "object 'S0': component Probe: field 'obj': reference \"Gone\": no object at path \"Gone\""},
        {"check of a repeated piece", Children(R"({"name": "S", "repeat": {"count": 5, "spacing": [1, 0]}, "components": [{"type": "TileMap", "rows": ["x"]}]})"),
         "object 'S0': component TileMap: field 'rows': characters \"x\" are not in the legend (the first in row 0, column 0)"},
        {"position of a repeated piece", Children(R"({"name": "S", "repeat": {"count": 3, "spacing": [1, 0]}, "pos": ["1", 0]})"),
         "object 'S0': 'pos' must hold numbers"},
        {"written name of a repeated piece", Children(R"({"name": "S", "repeat": {"count": 2, "spacing": [1, 0]}}, {"name": "P", "components": [{"type": "Probe", "obj": "S"}]})"),
         "object 'P': component Probe: field 'obj': reference \"S\": no object at path \"S\""},
        // Tile palettes and legends.
        {"missing palette", MapLevel(R"("palette": "Palettes/Nope", "rows": ["#"])"),
         M + "field 'palette': palette \"Palettes/Nope\" could not be loaded: Palettes/Nope.json: no such asset"},
        {"palette name leaving the folder", MapLevel(R"("palette": "../Palettes/Probe", "rows": ["#"])"),
         M + "field 'palette': palette \"../Palettes/Probe\" could not be loaded: \"../Palettes/Probe\": not a valid resource name"},
        {"palette with a bad entry", MapLevel(R"("palette": "Palettes/Broken", "rows": ["#"])"),
         M + "field 'palette': palette \"Palettes/Broken\" could not be loaded: Palettes/Broken.json: legend[1]: \"oArt/probe/ring\" is not \"c=SpriteName\""},
        {"prefab as a palette", MapLevel(R"("palette": "Prefabs/Probe", "rows": ["#"])"),
         M + "field 'palette': palette \"Prefabs/Probe\" could not be loaded: Prefabs/Probe.json: \"kind\" must be \"palette\""},
        {"palette name of a number", MapLevel(R"("palette": 3, "rows": ["#"])"), M + "field 'palette': expected a string, got a number"},
        {"legend entry without '='", MapLevel(R"("legend": ["#=Art/a", "oArt/b"], "rows": ["#"])"), M + "field 'legend[1]': \"oArt/b\" is not \"c=SpriteName\""},
        {"legend character twice", MapLevel(R"("legend": ["#=Art/a", "#=Art/b"], "rows": ["#"])"), M + "field 'legend[1]': '#' is given twice"},
        {"legend entry for an empty cell", MapLevel(R"("legend": [".=Art/a"], "rows": ["#"])"),
         M + "field 'legend[0]': '.' marks an empty cell and takes no sprite"},
        {"legend sprite leaving the folder", MapLevel(R"("legend": ["#=../Art/a"], "rows": ["#"])"),
         M + "field 'legend[0]': \"../Art/a\" is not a valid sprite name"},
        {"row character in neither palette nor legend", MapLevel(R"("palette": "Palettes/Probe", "legend": ["w=Art/w"], "rows": ["#ow", "..x#q"])"),
         M + "field 'rows': characters \"xq\" are not in palette \"Palettes/Probe\" or the legend (the first in row 1, column 2)"},
        {"row character not in the legend", MapLevel(R"("legend": ["#=Art/a"], "rows": ["# #", "#o"])"),
         M + "field 'rows': characters \"o\" are not in the legend (the first in row 1, column 1)"},
        // Deep nesting.
        {"objects nested too deep", R"({"kind": "level", "root": )" + Nested(R"({"name": "n", "children": [)", "]}", 70) + "}",
         "object '" + [] {
             // Messages leave out the root's name when they name an object below it, as 'A/B' does
             // for a root called Level. The path therefore counts levels below the root.
             std::string p = "n";
             // One "n" and 63 more make a path of 64 names, the object 64 levels below the root.
             // The text nests 70 objects, so that one has a child, and the child is the first to
             // be refused.
             for (int i = 1; i < 64; ++i) p += "/n";  // the deepest object allowed, holding the one too deep
             return p;
         }() + "': objects nested deeper than 64 levels"},
        {"value nested 100000 deep as a layer", Level("", R"("layer": )" + Nested("[", "]", 100000) + ", "), "object 'Level': unknown layer (a list)"},
        {"value nested 100000 deep as a field", ProbeLevel(R"("i": )" + Nested("[", "]", 100000)), P + "field 'i': expected an integer, got a list"},
        {"value nested 100000 deep as an argument", ProbeLevel(R"("onVoid": [{"call": "Block:Probe.SetText", "arg": )" + Nested("[", "]", 100000) + "}]"),
         P + "field 'onVoid': call \"Block:Probe.SetText\": SetText takes string; the given arg does not fit"},
        {"file nested 100000 deep", Nested(R"({"a": )", "}", 100000).insert(6 * 100000, "{}"),
         "\"kind\" must be \"scene\", \"prefab\" or \"level\""},
        // Numbers too large for the field.
        {"int beyond int", ProbeLevel(R"("i": 3000000000)"), P + "field 'i': integer out of range: 3000000000"},
        {"int from a huge float", ProbeLevel(R"("i": 1e300)"), P + "field 'i': integer out of range: 1e+300"},
        {"negative int beyond int", ProbeLevel(R"("ints": [-2147483649])"), P + "field 'ints[0]': integer out of range: -2147483649"},
        {"float beyond float", ProbeLevel(R"("f": 1e39)"), P + "field 'f': number out of range: 1e+39"},
        {"vector beyond float", ProbeLevel(R"("v2": [1, -1e300])"), P + "field 'v2': expected numbers in [x, y], got -1e+300"},
        {"enum beyond int", ProbeLevel(R"("mode": 4294967297)"), P + "field 'mode': 4294967297 is not a value of ProbeMode"},
        {"layer beyond int", Level("", R"("layer": 4294967296, )"), "object 'Level': unknown layer 4294967296"},
        {"position beyond float", Level("", R"("pos": [1e300, 0], )"), "object 'Level': 'pos' must hold numbers, got 1e+300"},
        {"rotation beyond float", Level("", R"("rot": 1e300, )"), "object 'Level': 'rot' must be [x, y] or [x, y, z], got 1e+300"},
        {"argument beyond int", ProbeLevel(R"("onVoid": [{"call": "Block:Probe.SetCount", "arg": 5000000000}])"),
         P + "field 'onVoid': call \"Block:Probe.SetCount\": SetCount takes int; the given arg does not fit"},
        {"number beyond double", ProbeLevel(R"("f": 1e999)"), "invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        // Bytes that are not UTF-8: refused, and the message itself stays printable.
        {"byte 0xff in a string", ProbeLevel("\"s\": \"a\xff\""),
         "invalid JSON: [json.exception.parse_error.101] parse error at line 1, column 85: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"a\\xff'"},
        {"truncated sequence in a name", ProbeLevel("\"s\xe2\x82\": 1"),
         "invalid JSON: [json.exception.parse_error.101] parse error at line 1, column 82: syntax error while parsing object key - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"s\\xe2\\x82\"'; expected string literal"},
    };
    for (auto& c : cases) {
        // Adds the row's label to a failure, since the message's file and line are the same for
        // the whole table.
        SCOPED_TRACE(c.what);
        // All rows use one asset name, which gives their messages a common beginning. The row for
        // a level that includes itself depends on it: its prefab is WLevel/Level_Bad, the very
        // file written here.
        auto errors = Load("WLevel/Level_Bad", c.text);
        EXPECT_EQ(root, nullptr);
        // Tested by hand and not with ASSERT_EQ, which would leave the function and skip the
        // remaining rows. It also keeps errors[0] below from being read when the list is empty.
        if (errors.size() != 1) {
            // Prints up to two messages, enough to tell a missing message from a mistake that was
            // reported twice.
            ADD_FAILURE() << errors.size() << " messages" << (errors.empty() ? "" : ": " + errors[0] + (errors.size() > 1 ? "\n" + errors[1] : ""));
            continue;
        }
        EXPECT_EQ(errors[0], "WLevel/Level_Bad.json: " + c.error);
        // The next row puts another text under the same name, so what was kept for this one has to
        // go first.
        eng::Resources::ClearCache();
    }
}

// Reading goes on after a mistake, so that an author sees the whole list at once. The four here
// arise in different ways: an unknown field, a value of the wrong kind, a reference to a missing
// object and a call to an unknown operation.
TEST_F(BadAsset, EveryMistakeOfAFileIsReported) {
    auto errors = Load("WLevel/Level_Bad", ProbeLevel(R"("ii": 1, "i": "x", "obj": "Gone", "onVoid": ["Tip:ProbeTarget.Nope"])"));
    // One mistake is enough to refuse the tree, even though other parts of the text are well
    // formed.
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(errors.size(), 4u);
}

// Guards the table above against passing for the wrong reason: if the shared level itself were
// broken, its rows would fail to load whatever their mistake.
TEST_F(BadAsset, TheTablesValidCounterpartsLoad) {
    // The same shapes, spelt right, load: the messages above come from the mistakes alone.
    auto errors = Load("WLevel/Level_Good", ProbeLevel(R"("i": 2.0, "f": 1e38, "b": true, "s": "名字 ok", "v2": [1, 2], "v3": [1, 2],
        "color": [1, 0, 0], "mode": 7, "obj": "Tip/Deep", "target": "Tip", "anyComp": "Block:Probe", "ints": [-2147483648, 2147483647],
        "objs": [".", "Tip", "Door"], "onVoid": ["Tip:ProbeTarget.Hit", {"call": "Door.SetActive", "arg": false},
        {"call": "Block:Probe.SetMode", "arg": "Far"}, {"call": "Block:Probe.Aim", "arg": "Tip"}, {"call": "Block:Probe.SetCount", "arg": 2147483647}],
        "onBool": ["Door.SetActive"])"));
    ASSERT_NE(root, nullptr);
    Probe* p = Get<Probe>("");
    ASSERT_NE(p, nullptr);
    // Written as 2.0 in the asset. A number with a decimal point fits an int as long as it is
    // whole; the table has 2.5 refused.
    EXPECT_EQ(p->i, 2);
    // The field gives the enum as the number 7. One of the calls below gives the same kind of
    // value by name, "Far", so both forms are covered.
    EXPECT_EQ(p->mode, fuzzh::ProbeMode::Far);
    EXPECT_EQ(p->obj.get(), root->transform()->Find("Tip/Deep")->gameObject());
    // Written as the bare path "Tip". The field's own type tells which component to take from that
    // object, so no ":ProbeTarget" is needed.
    EXPECT_EQ(p->target.get(), Get<ProbeTarget>("Tip"));
    // Written with its type, "Block:Probe". The component found has to be Block's Probe, not the
    // one on the root that holds the field.
    EXPECT_EQ(p->anyComp.get(), Get<Probe>("Block"));
    // The two ends of the int range are accepted; the table has -2147483649, one below, refused.
    EXPECT_EQ(p->ints, (std::vector<int>{INT32_MIN, INT32_MAX}));
    // Hit, SetActive, SetMode, Aim and SetCount, given partly as plain strings and partly as
    // objects with an "arg".
    EXPECT_EQ(p->onVoid.persistent().size(), 5u);
    // Runs on the loaded tree itself, with no Instantiate before it: the event's targets are
    // already resolved after loading.
    p->onVoid.Invoke();
    EXPECT_EQ(Get<ProbeTarget>("Tip")->hits, 2);  // Hit, and Aim at it
    // SetCount stores its argument in i, so the largest int has passed unchanged through the
    // call's "arg".
    EXPECT_EQ(Get<Probe>("Block")->i, 2147483647);
    EXPECT_FALSE(root->transform()->Find("Door")->gameObject()->activeSelf());
}

// Uses the largest accepted values where the table goes one step further: 256 copies, and
// numbering from 1000000.
TEST_F(BadAsset, RepeatsAndPalettesSpeltRightLoad) {
    // The shapes of the table's repeat and palette rows, spelt right.
    auto errors = Load("WLevel/Level_Good", Children(R"({"name": "Map", "components": [{"type": "TileMap", "palette": "Palettes/Probe",
        "legend": ["o=Art/w", "x=Art/x"], "rows": ["#o", "x#"]}]},
        {"name": "S", "repeat": {"count": 256, "spacing": [1e30, 0], "first": 1000000}, "components": [{"type": "Probe", "obj": "Map"}]},
        {"name": "Row", "repeat": {"count": 2, "spacing": [0, 0, -1]}, "children": [{"name": "S", "repeat": {"count": 99, "spacing": [1, 0]}}]})"));
    ASSERT_NE(root, nullptr);
    auto* map = Get<eng::TileMap>("Map");
    ASSERT_NE(map, nullptr);
    // The tiles are read only after Rebuild has put the rows together with the palette and the
    // map's legend.
    map->Rebuild();
    // The first written row, "#o", is the upper one, at y 1. Its '#' is not in the map's legend
    // and comes from the palette.
    EXPECT_EQ(map->GetTile(0, 1), "Art/probe/block");
    EXPECT_EQ(map->GetTile(1, 1), "Art/w");  // the map's own entry over the palette's
    // Second row, first character: 'x' is given by the map's own legend.
    EXPECT_EQ(map->GetTile(0, 0), "Art/x");
    // Map, the 256 copies of S and the 2 copies of Row. The S objects inside the rows are children
    // of the rows and do not count here; they may also share the name S with the copies beside
    // Map, since the two groups have different parents.
    EXPECT_EQ(root->transform()->childCount(), 1u + 256u + 2u);
    // The last of the 256 copies: 1000000 + 255. It stands at x = 255 * 1e30 = 2.55e32, large but
    // still within the range of float.
    EXPECT_EQ(Get<Probe>("S1000255")->obj.get(), root->transform()->Find("Map")->gameObject());
    // The 99 copies run from S0 to S98, so this is the last one, 98 spacings along x. position()
    // includes the parent, and Row1 adds its own -1 in z.
    EXPECT_EQ(root->transform()->Find("Row1/S98")->position(), (eng::Vec3{98, 0, -1}));
}

// Two different refusals are tested: a name whose form is not allowed, and a well-formed name that
// a link takes to a place outside the assets folder.
TEST_F(BadAsset, ResourceNamesCannotLeaveTheAssetsFolder) {
    TempDir outside;
    // A valid prefab, so that the refusal must come from where it lies and not from what it holds.
    WriteFile(outside.path() / "x.json", R"({"kind": "prefab", "root": {"name": "OUTSIDE"}})");
    // A link in the assets folder to a file outside, and one to a folder outside.
    std::filesystem::path dir = fuzzh::ProbeAssetsDir();
    // Takes the result of the two removals below, so that they do not throw.
    std::error_code ec;
    // A failed ASSERT in an earlier run leaves the test before its clean-up, and the links would
    // remain in the shared folder. Creating a link over an existing one throws, so leftovers are
    // removed first.
    std::filesystem::remove(dir / "Prefabs/Link.json", ec);
    std::filesystem::remove(dir / "Out", ec);
    std::filesystem::create_symlink(outside.path() / "x.json", dir / "Prefabs/Link.json");
    std::filesystem::create_directory_symlink(outside.path(), dir / "Out");
    // The zero-byte entry gives its length, 3, because a std::string made from the literal alone
    // would stop after "a". "Prefabs/./Probe", "Prefabs//Probe" and "Prefabs/Probe/" are near
    // misses of a name that resolves at the end of the test, so they show that the spelling itself
    // is refused.
    const std::vector<std::string> bad = {"../x", "/etc/passwd", "a/../../b", "Prefabs/../../x", "a\\b", "C:x", "Prefabs/./Probe",
                                          "Prefabs//Probe", "Prefabs/Probe/", "", "a\nb", std::string("a\0b", 3), "a\x7f", "a\tb"};
    for (auto& name : bad) {
        SCOPED_TRACE("name \"" + name + "\"");
        std::string path;
        // Asks the resolver directly first; the load below then shows that a prefab name written
        // in a level goes through the same rule.
        EXPECT_FALSE(eng::Resources::Resolve(name, ".json", path));
        // JsonString escapes the control characters, so the JSON parses and the loader gets the
        // name byte for byte. Pasted in raw, a newline would be reported as a syntax error
        // instead.
        auto errors = Load("WLevel/Level_Bad", InstanceLevel(JsonString(name)));
        ASSERT_EQ(errors.size(), 1u);
        // The name is expected unchanged in the message, control characters included. It appears
        // twice: once as the prefab asked for, once as the reason.
        EXPECT_EQ(errors[0], "WLevel/Level_Bad.json: object 'X': prefab \"" + name + "\" could not be loaded: \"" + name + "\": not a valid resource name");
    }
    // These names pass the rule of form, so the refusal has to come from looking at where the path
    // really ends. "Prefabs/Link" is itself a link; "Out/x" is an ordinary file reached through a
    // linked folder.
    for (std::string name : {"Prefabs/Link", "Out/x"}) {
        SCOPED_TRACE("link " + name);
        std::string path;
        EXPECT_FALSE(eng::Resources::Resolve(name, ".json", path));
        auto errors = Load("WLevel/Level_Bad", InstanceLevel(JsonString(name)));
        ASSERT_EQ(errors.size(), 1u);
        // The reason names the file with its ending, where a malformed name is quoted as it was
        // written.
        EXPECT_EQ(errors[0], "WLevel/Level_Bad.json: object 'X': prefab \"" + name + "\" could not be loaded: " + name + ".json: leads out of the assets folder");
    }
    // The same names inside the folder resolve.
    std::string path;
    // Shows that the refusals above are not a resolver that says no to everything.
    EXPECT_TRUE(eng::Resources::Resolve("Prefabs/Probe", ".json", path));
    EXPECT_TRUE(eng::Resources::Resolve("Prefabs/Nested", ".json", path));
    // The probe folder is used by other tests too, so the links must not stay in it. remove
    // deletes the link itself and leaves its target alone.
    std::filesystem::remove(dir / "Prefabs/Link.json");
    std::filesystem::remove(dir / "Out");
}

TEST_F(BadAsset, AnInstanceOverrideReplacesTheValueAndItsReferences) {
    // The field is read twice (the instance's component entry, then "set"): the last value wins and only
    // its references are resolved.
    auto errors = Load("WLevel/Level_Override", R"({"kind": "level", "root": {"name": "L", "children": [
        {"prefab": "Prefabs/Probe", "name": "P",
         "components": [{"type": "Probe", "objs": ["P/Tip"], "onVoid": ["P/Tip:ProbeTarget.Hit", "P/Tip:ProbeTarget.Hit"]}],
         "set": {".:Probe": {"objs": ["P", "P/Tip/Deep", "P/Tip", "P"], "onVoid": [{"call": "P/Tip:ProbeTarget.Label", "arg": "set"}]}}}]}})");
    // The overriding values stand in the level's text, so their paths start at the level's root:
    // "P/Tip", not "Tip" as inside the prefab. The key ".:Probe" means the Probe on the instance's
    // own root object.
    ASSERT_NE(root, nullptr);
    Probe* p = Get<Probe>("P");
    ASSERT_NE(p, nullptr);
    auto at = [&](const char* path) { return root->transform()->Find(path)->gameObject(); };
    // The component entry gave one element and "set" gives four. Joined lists would have five.
    ASSERT_EQ(p->objs.size(), 4u);
    // The replaced list had "P/Tip" in this place. If its reference were still waiting to be
    // resolved, it could land here and put Tip where P belongs.
    EXPECT_EQ(p->objs[0].get(), at("P"));
    EXPECT_EQ(p->objs[1].get(), at("P/Tip/Deep"));
    EXPECT_EQ(p->objs[2].get(), at("P/Tip"));
    EXPECT_EQ(p->objs[3].get(), at("P"));
    // The two Hit calls of the component entry are gone and the Label call of "set" remains; added
    // together there would be three.
    ASSERT_EQ(p->onVoid.persistent().size(), 1u);
    p->onVoid.Invoke();
    EXPECT_EQ(Get<ProbeTarget>("P/Tip")->label, "set");
    // Confirms by effect what the count says: Invoke reached Label and no longer any Hit.
    EXPECT_EQ(Get<ProbeTarget>("P/Tip")->hits, 0);
}

// Inputs the fuzzers found (fuzz/regress/), replayed through the same harness as the fuzz targets.
struct Regression {
    // A file name inside regress/assets, without the folder.
    const char* file;
    // Whether the harness must report a built tree for this input; not every former finding is a
    // bad asset.
    bool loads;
    const char* firstError;  // substring of the first message, when it does not load
};

// The inputs go to the harness as bytes, so their messages begin with Fuzz/Input.json whatever the
// file on disk is called.
TEST(BadInputRegressions, AssetInputsOfTheFuzzer) {
    const std::vector<Regression> table = {
        {"number-overflow.json", false, "Fuzz/Input.json: invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e888'"},
        {"huge-numbers.json", false, "Fuzz/Input.json: object 'Big': unknown layer 4294967296"},
        {"override-list-refs.json", true, ""},
        {"override-event-calls.json", true, ""},
    };
    // Collects the names in the table, so that the folder can be compared with it afterwards.
    std::set<std::string> listed;
    for (auto& r : table) {
        SCOPED_TRACE(r.file);
        listed.insert(r.file);
        auto out = fuzzh::RunAssetInput(ReadFile(std::string(TARVO_FUZZ_DIR) + "/regress/assets/" + r.file));
        // Wanted empty for inputs that load and for those that are refused: a refusal is a proper
        // outcome, a problem reported by the harness is not.
        EXPECT_EQ(out.problem, "");
        EXPECT_EQ(out.built, r.loads);
        if (!r.loads) {
            // Stops before errors[0] is read from an empty list.
            ASSERT_FALSE(out.errors.empty());
            EXPECT_NE(out.errors[0].find(r.firstError), std::string::npos) << out.errors[0];
        }
    }
    // The check in the other direction: an input added to the folder without a row in the table
    // fails here, so no file can lie there unused.
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/regress/assets"))
        EXPECT_TRUE(listed.count(e.path().filename().string())) << e.path() << " has no expectation here";
}

TEST(BadInputRegressions, SeedCorpusLoadsAsExpected) {
    // The probe seeds are meant to load (or to fail for the reasons they were written for); the copies of
    // the game's files ("game-*") follow the game, so they only must not break an invariant.
    const std::map<std::string, bool> loads = {{"docs-object.json", true}, {"docs-events.json", true}, {"probe-fields.json", true},
                                               {"probe-instance.json", true}, {"probe-scene.json", true},
                                               {"probe-repeat.json", true}, {"probe-palette.json", true},
                                               {"probe-cycles.json", false}, {"probe-abstract.json", false}};
    // Counts the seeds that have an expectation, to find out at the end whether one of them is
    // gone from the folder.
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/corpus/assets")) {
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto out = fuzzh::RunAssetInput(ReadFile(e.path()));
        // Stands before the skip below, so the copies of the game's files are held to it as well.
        EXPECT_EQ(out.problem, "");
        // True when the name begins with "game-". Whether such a file loads is left open, and it
        // does not count as seen.
        if (name.rfind("game-", 0) == 0) continue;
        auto it = loads.find(name);
        // Has to come before it->second, which must not be read when the name was not found. A new
        // seed therefore needs an entry in the map, and the test ends here without one.
        ASSERT_NE(it, loads.end()) << "seed without an expectation";
        ++seen;
        EXPECT_EQ(out.built, it->second) << (out.errors.empty() ? "" : out.errors[0]);
    }
    // File names in a folder and keys in a map are both unique, so equal counts mean that each
    // expected seed was found. Without this, a deleted seed would go unnoticed.
    EXPECT_EQ(seen, loads.size());
}

}  // namespace
