#pragma once
// A fresh store file in its own folder and a running world, for the game-data tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/GameCtrl.h"

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarvo-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(eng::Prefs::Open(StorePath()));
        world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world.reset();
        eng::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string StorePath() const { return dir + "/p.db"; }
    // An application restart: the world goes, the store file is closed and opened again.
    void Restart() {
        world.reset();
        eng::Prefs::Close();
        ASSERT_TRUE(eng::Prefs::Open(StorePath()));
        world = std::make_unique<eng::World>();
    }
    // The controller as the game starts it: created, then started by the first frame.
    GameCtrl* StartGame() {
        GameCtrl* g = GameCtrl::Instance();
        world->Frame();
        return g;
    }

    std::string dir;
    std::unique_ptr<eng::World> world;
};
