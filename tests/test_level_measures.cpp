// The unit's measures that levels are tuned to, taken from the real game in headless runs, and the
// table of them in docs/levels.md kept within a small tolerance of what the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "TestSupport.h"

namespace {

struct Row {
    double t, x, y, vx, vy;
    bool grounded;
};

// Two measuring stages in a copy of the game's assets, in the slots of levels 1 and 2: a flat floor
// from x -20 to 10 (top at y -3) with the start at x -8 and nothing below its end; and a floor from
// -20 to 20 with a spring at x -11 and an unbound standing monster at x 8.
const char* kFlat = R"({ "kind": "level", "root": { "name": "Level_EasyGuide1",
  "components": [ { "type": "GameLevel", "posTsf": "Start", "posTarget": "Target" } ],
  "children": [ { "name": "Start", "pos": [-8, -2.5] }, { "name": "Target", "pos": [30, -3] },
    { "name": "Result", "components": [ { "type": "EventResult" } ] },
    { "name": "Floor", "pos": [-5, -3.5], "components": [ { "type": "BoxCollider2D", "size": [30, 1] } ] } ] } })";
const char* kProps = R"({ "kind": "level", "root": { "name": "Level_EasyGuide2",
  "components": [ { "type": "GameLevel", "posTsf": "Start", "posTarget": "Target" } ],
  "children": [ { "name": "Start", "pos": [-8, -2.5] }, { "name": "Target", "pos": [19, -3] },
    { "name": "Result", "components": [ { "type": "EventResult" } ] },
    { "name": "Floor", "pos": [0, -3.5], "components": [ { "type": "BoxCollider2D", "size": [40, 1] } ] },
    { "prefab": "Prefabs/Props/Spring", "name": "Spring", "pos": [-11, -3] },
    { "name": "Ledge", "pos": [5.5, -1.5], "components": [ { "type": "BoxCollider2D", "size": [3, 1] } ] },
    { "prefab": "Prefabs/Monsters/Gang", "name": "Gang", "pos": [8, -2.6] } ] } })";

class Stages {
public:
    Stages() {
        std::filesystem::copy(TARVO_SOURCE_ASSETS, dir_.File("assets"), std::filesystem::copy_options::recursive);
        testsupport::WriteFile(dir_.File("assets/WLevel/Level_EasyGuide1.json"), kFlat);
        testsupport::WriteFile(dir_.File("assets/WLevel/Level_EasyGuide2.json"), kProps);
    }
    // Plays a replay headless on stage 1 or 2 and returns the unit's trace.
    std::vector<Row> Trace(int stage, const std::string& replay, double seconds) {
        const std::string n = std::to_string(++runs_);
        testsupport::WriteFile(dir_.File(n + ".replay"), replay);
        auto r = testsupport::RunTarvo({"--headless", "--assets", dir_.File("assets"), "--data-dir", dir_.File("data" + n), "--level",
                                        std::to_string(stage), "--replay", dir_.File(n + ".replay"), "--seed", "1", "--seconds",
                                        std::to_string(seconds), "--trace", dir_.File(n + ".trace"), "--report", "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto report = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_TRUE(report.is_object() && report["errors"] == 0) << r.out << r.err;
        std::istringstream in(testsupport::ReadFile(dir_.File(n + ".trace")));
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line.rfind("frame time x y vx vy grounded", 0), 0u) << line;
        std::vector<Row> rows;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            long frame;
            Row row;
            int g;
            if (l >> frame >> row.t >> row.x >> row.y >> row.vx >> row.vy >> g) {
                row.grounded = g != 0;
                rows.push_back(row);
            }
        }
        EXPECT_GT(rows.size(), size_t(seconds * 25)) << "the unit is missing from the trace";
        return rows;
    }

private:
    testsupport::TempDir dir_;
    int runs_ = 0;
};

std::vector<Row> Between(const std::vector<Row>& rows, double from, double to) {
    std::vector<Row> out;
    for (const Row& r : rows)
        if (r.t >= from && r.t < to) out.push_back(r);
    return out;
}

// A jump inside the window: takeoff (last grounded row), peak and landing (first grounded row after).
struct Jump {
    Row takeoff, landing;
    double peak = -1e9;
};
Jump FindJump(const std::vector<Row>& rows) {
    Jump j{};
    size_t i = 0;
    while (i + 1 < rows.size() && !(rows[i].grounded && !rows[i + 1].grounded)) ++i;
    EXPECT_LT(i + 1, rows.size()) << "no takeoff";
    if (i + 1 >= rows.size()) return j;
    j.takeoff = rows[i];
    for (++i; i < rows.size() && !rows[i].grounded; ++i) j.peak = std::max(j.peak, rows[i].y);
    EXPECT_LT(i, rows.size()) << "no landing";
    if (i < rows.size()) j.landing = rows[i];
    return j;
}

// The rise of the first throw in a trace, from where it begins to its top; 0 when nothing threw the
// unit. A throw is an upward kick that the jump button did not give: in the air after falling, or
// from the ground faster than a jump.
double Rise(const std::vector<Row>& rows) {
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row& before = rows[i - 1];
        if (before.vy > 0 || rows[i].vy < (before.grounded ? 20 : 5)) continue;
        double top = rows[i].y;
        for (size_t k = i; k < rows.size() && !(k > i && rows[k].grounded && rows[k].vy <= 0); ++k) top = std::max(top, rows[k].y);
        return top - before.y;
    }
    return 0;
}

// What the game does, by the names of the guide's table.
std::map<std::string, double> Measure() {
    Stages stages;
    std::map<std::string, double> m;
    const auto flat = stages.Trace(1,
                                   "0.5 down jump\n1.5 up jump\n"       // a held jump standing
                                   "2.0 down jump\n2.05 up jump\n"      // the shortest hop
                                   "2.6 key down Right\n"               // running
                                   "3.0 down jump\n4.0 up jump\n"       // a held running jump
                                   "4.2 down jump\n4.25 up jump\n",     // a short running jump, then off the end
                                   9);
    const Jump held = FindJump(Between(flat, 0.3, 1.9)), hop = FindJump(Between(flat, 1.9, 2.6));
    const Jump run = FindJump(Between(flat, 2.9, 4.1)), runHop = FindJump(Between(flat, 4.1, 4.8));
    double speed = 0, fastest = 0;
    for (const Row& r : Between(flat, 2.6, 4.8)) speed = std::max(speed, std::fabs(r.vx));
    for (const Row& r : flat) fastest = std::max(fastest, -r.vy);
    m["run speed"] = speed;
    m["held jump height"] = held.peak - held.takeoff.y;
    m["time of a held jump"] = held.landing.t - held.takeoff.t;
    m["shortest hop height"] = hop.peak - hop.takeoff.y;
    m["held running jump distance"] = run.landing.x - run.takeoff.x;
    m["short running jump distance"] = runHop.landing.x - runHop.takeoff.x;
    m["fastest fall"] = fastest;
    // Presses between the shortest and a held one.
    const auto presses = stages.Trace(1, "0.5 down jump\n0.6 up jump\n1.5 down jump\n1.65 up jump\n2.5 down jump\n2.7 up jump\n", 3.5);
    for (auto [from, name] : {std::pair{0.3, "rise of a 0.10 s press"}, {1.3, "rise of a 0.15 s press"}, {2.3, "rise of a 0.20 s press"}}) {
        const Jump j = FindJump(Between(presses, from, from + 1));
        m[name] = j.peak - j.takeoff.y;
    }
    // Falling: the speed gained per second a little past the peak of the held jump.
    const auto fall = Between(flat, 0.5, 1.5);
    auto top = std::max_element(fall.begin(), fall.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
    EXPECT_LT(top + 4, fall.end());
    const Row a = *(top + 1), b = *(top + 4);
    m["falling gravity"] = (a.vy - b.vy) / (b.t - a.t);
    // Into the spring on the left and let go: it throws, and throws again at each landing.
    m["spring throw height"] = Rise(stages.Trace(2, "0.5 key down Left\n1.3 key up Left\n", 4));
    // Onto the monster's head: walking off the ledge beside it bounces; a jump has used the unit's one
    // jump, and the bounce (a jump itself) is refused until it lands.
    m["stomp bounce height"] = Rise(stages.Trace(2, "0.5 key down Right\n3.1 down jump\n3.5 up jump\n5.0 key up Right\n", 6));
    const auto fromJump = stages.Trace(2, "0.5 key down Right\n3.1 down jump\n3.5 up jump\n3.9 down jump\n4.3 up jump\n5.0 key up Right\n", 6);
    m["stomp bounce height after a jump"] = Rise(fromJump);
    // It did come down on the monster and defeat it: the unit walks on the floor where the body stood.
    EXPECT_TRUE(std::any_of(fromJump.begin(), fromJump.end(), [](const Row& r) { return r.grounded && std::fabs(r.x - 8) < 0.3 && r.y < -2.4; }))
        << "the monster was not defeated";
    // The unit's body, as its prefab gives it.
    auto unit = nlohmann::json::parse(testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Prefabs/Unit.json"));
    for (auto& c : unit["root"]["components"])
        if (c["type"] == "BoxCollider2D") {
            m["unit width"] = c["size"][0];
            m["unit height"] = c["size"][1];
        }
    return m;
}

}  // namespace

TEST(LevelMeasures, TheGuidesTableMatchesTheGame) {
    const std::map<std::string, double> game = Measure();
    const std::string guide = testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/../docs/levels.md");
    // Rows of the table: "| name | number unit | ... |".
    std::map<std::string, double> doc;
    std::regex row("\\n\\| ([a-z0-9. ]+) \\| ([0-9.]+) [^|]*\\|");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), row); it != std::sregex_iterator(); ++it)
        doc[(*it)[1]] = std::stod((*it)[2]);
    std::string table;
    for (auto& [name, value] : game) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "| %s | %.2f |\n", name.c_str(), value);
        table += buf;
    }
    for (auto& [name, value] : game) {
        ASSERT_TRUE(doc.count(name)) << "docs/levels.md has no row \"" << name << "\"; the game gives:\n" << table;
        EXPECT_NEAR(doc[name], value, std::max(0.02, std::fabs(value) * 0.03)) << name << "; the game gives:\n" << table;
    }
    // The numbers hang together: a hop is lower than a held jump and a held running jump goes further.
    EXPECT_LT(game.at("shortest hop height"), game.at("rise of a 0.10 s press"));
    EXPECT_LT(game.at("rise of a 0.10 s press"), game.at("rise of a 0.15 s press"));
    EXPECT_LT(game.at("rise of a 0.15 s press"), game.at("rise of a 0.20 s press"));
    EXPECT_LT(game.at("rise of a 0.20 s press"), game.at("held jump height"));
    EXPECT_LT(game.at("short running jump distance"), game.at("held running jump distance"));
    EXPECT_NEAR(game.at("held running jump distance"), game.at("run speed") * game.at("time of a held jump"), 0.3);
}
