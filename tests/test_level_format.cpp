// The compact level format (tile palettes, repeated pieces) changes nothing the game loads: a level and
// the same level written out in full (tools/levels/compact.py --expand) build object trees that agree
// object for object and field for field, and compacting the full form gives the file back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TileMap.h"
#include "test_level_list.h"

using namespace eng;

namespace {

// Each test gets two texts of one level, builds both into object trees and has Difference() walk
// them side by side. Tool() runs the Python script that converts between the forms, and Build()
// turns text into a tree. An empty string from Difference() means the trees agree; otherwise it
// names the first mismatch. The last test alters a level by hand to show that the comparison does
// notice small changes.
const std::string kTool = std::string(TARVO_SOURCE_ASSETS) + "/../tools/levels/compact.py";

// Lists an object before its children, and each child's whole subtree before the next child, so
// equal trees give the same object at the same index.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (size_t i = 0; i < g->transform()->childCount(); ++i) Collect(g->transform()->GetChild(i)->gameObject(), out);
}

// The sprite of each character the rows use.
std::map<char, std::string> DrawnBy(const TileMap* m) {
    // Legend entries whose character is in no row are left out, so an unused entry makes no
    // difference between two maps.
    std::map<char, std::string> out;
    // The callback ignores what it is given; only the resolved entries matter here.
    for (const TileLegendEntry& e : m->ResolveLegend([](const std::string&, const std::string&) {}))
        for (const std::string& r : m->rows)
            if (r.find(e.ch) != std::string::npos) out[e.ch] = e.sprite;
    return out;
}

// Compares bytes with no tolerance, so even 0.0 and -0.0 count as different.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first difference between two trees, "" when there is none. References agree when they point at
// the objects in the same place of each tree; a tile map's legend and palette agree when they draw each
// character of its rows with the same sprite.
std::string Difference(GameObject* ra, GameObject* rb) {
    std::vector<GameObject*> a, b;
    Collect(ra, a);
    Collect(rb, b);
    // Must come first: the loops below index b by positions in a.
    if (a.size() != b.size()) return std::to_string(a.size()) + " objects against " + std::to_string(b.size());
    CopyContext ctx;
    // Records which object or component of the second tree stands for one of the first, so that
    // f.same() can match references.
    auto pair = [&](const Object* x, const Object* y) { ctx.map[x->id().index] = {x->id(), y->id()}; };
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string at = "object " + a[i]->Path() + ": ";
        if (a[i]->name() != b[i]->name()) return at + "named " + b[i]->name() + " in the other";
        if (a[i]->activeSelf() != b[i]->activeSelf() || a[i]->layer() != b[i]->layer()) return at + "active or layer differs";
        Transform *ta = a[i]->transform(), *tb = b[i]->transform();
        if (!SameBits(ta->localPosition(), tb->localPosition())) return at + "position differs";
        if (!SameBits(ta->localEulerAngles(), tb->localEulerAngles()) || !SameBits(ta->localScale(), tb->localScale()))
            return at + "rotation or scale differs";
        // Equal counts are needed before b's components are indexed by k.
        if (a[i]->components().size() != b[i]->components().size()) return at + "component count differs";
        pair(a[i], b[i]);
        for (size_t k = 0; k < a[i]->components().size(); ++k) {
            // The field comparison and the cast to TileMap below rely on both components having
            // the same type.
            if (a[i]->components()[k]->typeInfo() != b[i]->components()[k]->typeInfo()) return at + "component types differ";
            pair(a[i]->components()[k].get(), b[i]->components()[k].get());
        }
    }
    // A second pass, because a field may refer to an object further on in the list; by now every
    // object and component has its pair.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < a[i]->components().size(); ++k) {
            const Component *ca = a[i]->components()[k].get(), *cb = b[i]->components()[k].get();
            const std::string at = "object " + a[i]->Path() + ": " + std::string(ca->TypeName()) + ": ";
            const bool map = dynamic_cast<const TileMap*>(ca) != nullptr;
            if (ca->enabled() != cb->enabled()) return at + "enabled differs";
            // Follows the base types as well, so inherited fields are compared.
            for (const TypeInfo* t = ca->typeInfo(); t; t = t->base)
                for (const FieldInfo& f : t->fields) {
                    // These two may be written differently in the compact and full forms;
                    // DrawnBy() below compares what they amount to.
                    if (map && (f.name == "legend" || f.name == "palette")) continue;
                    if (!f.same(ca, cb, ctx)) return at + "field " + f.name + " differs";
                }
            if (map && DrawnBy(static_cast<const TileMap*>(ca)) != DrawnBy(static_cast<const TileMap*>(cb))) return at + "tiles differ";
        }
    return {};
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A null result is
// passed on, and callers check it before comparing.
GameObject* Build(const std::string& text, const std::string& file) {
    std::vector<std::string> errors;
    GameObject* g = AssetLoader::Build(text, file, errors);
    EXPECT_NE(g, nullptr) << file << ": " << (errors.empty() ? "" : errors.front());
    return g;
}

// Returns what the script prints. A non-zero exit marks the test as failed but doesn't stop it.
std::string Tool(const std::vector<std::string>& args) {
    std::vector<std::string> all{kTool};
    all.insert(all.end(), args.begin(), args.end());
    auto r = testsupport::RunProgram("python3", all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

class CompactLevels : public ::testing::TestWithParam<testsupport::LevelCase> {};

TEST_P(CompactLevels, WrittenOutInFullTheLevelLoadsTheSameAndCompactsBackToItself) {
    World w;
    const std::string name = "WLevel/" + GetParam().asset + ".json";
    const std::string file = std::string(TARVO_SOURCE_ASSETS) + "/" + name;
    const std::string compact = testsupport::ReadFile(file);
    // With --expand the full form is printed and read from the output; without it, as below, the
    // script rewrites the file it is given.
    const std::string full = Tool({"--expand", file});
    // If either key survived, the two trees could agree without the full form having been tested.
    EXPECT_EQ(full.find("\"repeat\""), std::string::npos);
    EXPECT_EQ(full.find("\"palette\""), std::string::npos);
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("L.json"), full);
    Tool({d.File("L.json")});
    // The same JSON, however the file is laid out; a level not compacted yet fails here (run compact.py).
    EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile(d.File("L.json"))), nlohmann::json::parse(compact))
        << name << ": compact.py does not give the level back from its full form (not compacted yet? run tools/levels/compact.py)";
    GameObject* a = Build(compact, name);
    GameObject* b = Build(full, name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Difference(a, b), "") << name;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, CompactLevels, ::testing::ValuesIn(testsupport::LevelsWithAssets()),
                         [](const ::testing::TestParamInfo<testsupport::LevelCase>& i) { return i.param.asset; });
// Without this, gtest reports a failure when no level has an asset and the list is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CompactLevels);

// Levels as designers wrote them before palettes and repeats (tests/fixtures/levels/): compacted, each
// loads as the same tree.
TEST(CompactLevel, LevelsInTheOldFormatLoadTheSameOnceCompacted) {
    World w;
    const std::string dir = std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/levels";
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = "WLevel/" + e.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        testsupport::TempDir d;
        const std::string old = testsupport::ReadFile(e.path().string());
        testsupport::WriteFile(d.File("L.json"), old);
        // Works on a copy in a temporary folder, so the fixture keeps its old format.
        Tool({d.File("L.json")});
        const std::string compact = testsupport::ReadFile(d.File("L.json"));
        // Shows that the script did change the level, so the comparison isn't between two
        // identical texts.
        EXPECT_NE(compact.find("\"palette\""), std::string::npos);
        GameObject* a = Build(old, name);
        GameObject* b = Build(compact, name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Difference(a, b), "");
    }
    // An empty fixture folder would otherwise pass without comparing anything.
    EXPECT_GT(seen, 0u);
}

TEST(CompactLevel, TheComparisonSeesWhatTheToolMustNeverChange) {
    World w;
    const std::string text = testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/levels/Level_EasyCloudSpine.json");
    GameObject* a = Build(text, "WLevel/Level_EasyCloudSpine.json");
    ASSERT_NE(a, nullptr);
    struct Change {
        const char* what;
        std::string from, to, difference;
    };
    // The from texts include the fixture's line breaks and indentation and must match it exactly.
    // Near 4 neighbouring floats are about 0.0000005 apart, so -4.000001 is still a different
    // value from -4.0 once loaded.
    const std::vector<Change> changes = {
        {"a copy moved by a hair", "\"name\": \"Art3\",\n      \"pos\": [\n       -4.0", "\"name\": \"Art3\",\n      \"pos\": [\n       -4.000001",
         "object Level_EasyCloudSpine/PitSpikes/Art3: position differs"},
        {"a copy renamed", "\"name\": \"Art3\"", "\"name\": \"Art03\"", "object Level_EasyCloudSpine/PitSpikes/Art3: named Art03 in the other"},
        {"a tile drawn otherwise", "\"T=Art/terrain/ground_top_white\"", "\"T=Art/terrain/stone\"", "tiles differ"},
    };
    for (auto& c : changes) {
        SCOPED_TRACE(c.what);
        std::string changed = text;
        size_t at = changed.find(c.from);
        // Fails if the fixture no longer holds the text, rather than going on with an unchanged
        // level.
        ASSERT_NE(at, std::string::npos);
        // Only the first occurrence is replaced.
        changed.replace(at, c.from.size(), c.to);
        GameObject* b = Build(changed, "WLevel/Level_EasyCloudSpine.json");
        ASSERT_NE(b, nullptr);
        std::string diff = Difference(a, b);
        // A search, not an equality, because "tiles differ" follows the object's path and
        // component type. The renamed copy is still reported under Art3, since paths come from the
        // first tree.
        EXPECT_NE(diff.find(c.difference), std::string::npos) << diff;
    }
}

}  // namespace
