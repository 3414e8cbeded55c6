// The unit's measures that levels are tuned to, taken from the real game in headless runs, and the
// table of them in docs/levels.md kept within a small tolerance of what the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Plays a replay headless (in a level, or in a scene when id is 0) and returns its trace.
std::vector<Row> Trace(int level, const std::string& scene, const std::string& replay, double seconds) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("r.replay"), replay);
    std::vector<std::string> args = {"--headless", "--data-dir", d.File("data"), "--replay", d.File("r.replay"), "--seed", "1",
                                     "--seconds", std::to_string(seconds), "--trace", d.File("trace")};
    if (level) args.insert(args.end(), {"--level", std::to_string(level)});
    else args.insert(args.end(), {"--scene", scene});
    auto r = testsupport::RunTarvo(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(testsupport::ReadFile(d.File("trace")));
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
    return rows;
}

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

// What the game does, by the names of the guide's table.
std::map<std::string, double> Measure() {
    std::map<std::string, double> m;
    // In the first level: its floor is flat from x -8 to 6 and the unit starts at x -5.
    const auto level = Trace(1, "",
                             "0.5 down jump\n1.5 up jump\n"       // a held jump standing
                             "2.0 down jump\n2.05 up jump\n"      // the shortest hop
                             "2.6 key down Right\n"               // running
                             "3.0 down jump\n4.0 up jump\n"       // a held running jump
                             "4.2 down jump\n4.25 up jump\n"      // a short running jump
                             "4.8 key up Right\n",
                             5.5);
    const Jump held = FindJump(Between(level, 0.3, 1.9)), hop = FindJump(Between(level, 1.9, 2.6));
    const Jump run = FindJump(Between(level, 2.9, 4.1)), runHop = FindJump(Between(level, 4.1, 4.8));
    double speed = 0;
    for (const Row& r : Between(level, 2.6, 4.8)) speed = std::max(speed, std::fabs(r.vx));
    m["run speed"] = speed;
    m["held jump height"] = held.peak - held.takeoff.y;
    m["time of a held jump"] = held.landing.t - held.takeoff.t;
    m["shortest hop height"] = hop.peak - hop.takeoff.y;
    m["held running jump distance"] = run.landing.x - run.takeoff.x;
    m["short running jump distance"] = runHop.landing.x - runHop.takeoff.x;
    // Falling: the speed gained per second once past the peak, and the fastest fall (off the
    // sandbox's floor, which ends on the left).
    const auto fall = Between(level, 0.5, 1.5);
    auto top = std::max_element(fall.begin(), fall.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
    const Row a = *(top + 1), b = *(top + 4);
    m["falling gravity"] = (a.vy - b.vy) / (b.t - a.t);
    const auto sandbox = Trace(0, "Sandbox", "0.5 key down Left\n2.0 key up Left\n", 3);
    double fastest = 0;
    for (const Row& r : sandbox) fastest = std::max(fastest, -r.vy);
    m["fastest fall"] = fastest;
    // The spring of Level_EasySpring: run onto it and let go.
    const auto spring = Trace(21, "", "0.5 key down Right\n1.75 key up Right\n", 3);
    double ground = spring.front().y, high = ground;
    for (const Row& r : spring) high = std::max(high, r.y);
    m["spring throw height"] = high - ground;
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
    std::regex row("\\n\\| ([a-z ]+) \\| ([0-9.]+) [^|]*\\|");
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
    EXPECT_LT(game.at("shortest hop height"), game.at("held jump height"));
    EXPECT_LT(game.at("short running jump distance"), game.at("held running jump distance"));
    EXPECT_NEAR(game.at("held running jump distance"), game.at("run speed") * game.at("time of a held jump"), 0.3);
}
