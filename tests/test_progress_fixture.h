#pragma once
// A fresh store file in its own folder and a running world, for the game-data tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/GameCtrl.h"
#include "TestSupport.h"

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.path();
        ASSERT_TRUE(eng::Prefs::Open(StorePath()));
        world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world.reset();
        eng::Prefs::Close();
    }
    std::string StorePath() const { return tmp.File("p.db"); }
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

    testsupport::TempDir tmp;
    std::string dir;
    std::unique_ptr<eng::World> world;
};
