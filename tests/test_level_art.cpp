// Every level's stage fills the screens that see the most of it. A level is drawn for 16:9, where the
// camera shows x within 8.9 of its centre and y from -5 to 5; 21:9 phones see x within 11.7, 4:3
// tablets x within 12 and y from -9 to 9. What a 16:9 screen shows at its edges (a wall, the ground)
// must go on to the edges of those screens, not end in sky.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "engine/render/TileMap.h"
#include "game/GameLevel.h"
#include "test_level_list.h"

using namespace eng;

namespace {

// Shown from the start: its object and those above it (but the level root) active.
bool Shown(const GameObject* g, const GameObject* root) {
    for (; g && g != root; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (!g->activeSelf()) return false;
    return true;
}

bool Covered(const std::vector<TileMap*>& maps, float x, float y) {
    for (TileMap* m : maps) {
        Vec3 o = m->transform()->position();
        int cx = int(std::floor((x - o.x) / m->cellSize.x)), cy = int(std::floor((y - o.y) / m->cellSize.y));
        if (!m->GetTile(cx, cy).empty()) return true;
    }
    return false;
}

class LevelArt : public ::testing::TestWithParam<testsupport::LevelCase> {};

TEST_P(LevelArt, WhatA16By9ScreenShowsAtItsEdgesGoesOnToTheWidestAndSquarest) {
    World w;
    std::vector<std::string> errors;
    const std::string file = "WLevel/" + GetParam().asset + ".json";
    GameObject* root = AssetLoader::Build(testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/" + file), file, errors);
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
    auto* level = root->GetComponent<GameLevel>();
    ASSERT_NE(level, nullptr);
    std::vector<TileMap*> all, maps;
    root->GetComponentsInChildren(all, true);
    for (TileMap* m : all)
        if (Shown(m->gameObject(), root)) {
            m->Rebuild();
            maps.push_back(m);
        }
    constexpr float kNarrowX = 8.85f, kNarrowY = 4.95f, kWideX = 11.95f, kWideY = 8.95f;
    const std::string fix = "; tools/levels/widen.py extends the outer tile maps";
    struct Side {
        float camera, dir;
    };
    for (Side side : {Side{level->boundaryLeft, -1}, Side{level->boundaryRight, 1}}) {
        const float narrow = side.camera + side.dir * kNarrowX, wide = side.camera + side.dir * kWideX;
        for (float y : {-kNarrowY, -4.0f, 0.0f, 4.0f, kNarrowY})
            if (Covered(maps, narrow, y))
                EXPECT_TRUE(Covered(maps, wide, y)) << file << ": the stage at (" << narrow << ", " << y << ") ends before x " << wide << fix;
        for (float x : {narrow, wide}) {
            if (Covered(maps, x, -kNarrowY))
                EXPECT_TRUE(Covered(maps, x, -kWideY)) << file << ": the ground at x " << x << " ends above y " << -kWideY << fix;
            if (Covered(maps, x, kNarrowY))
                EXPECT_TRUE(Covered(maps, x, kWideY)) << file << ": the wall at x " << x << " ends below y " << kWideY << fix;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelArt, ::testing::ValuesIn(testsupport::LevelsWithAssets()),
                         [](const ::testing::TestParamInfo<testsupport::LevelCase>& i) { return i.param.asset; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelArt);

}  // namespace
