#pragma once
// The real main scene with its panels over a copy of the assets that holds a few plain test levels:
// a floor, the start at x 0, a checkpoint at x 3, the goal at x 8.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"
#include "shell/Main.h"
#include "ui/MessageTipUI.h"
#include "game/GameLevel.h"
#include "ui/PlayPanel.h"
#include "ui/StartPanel.h"

class GamePanelsTest : public ::testing::Test {
protected:
    static constexpr const char* kStart = "UIRootCanvas/StartPanel/Root/StartRoot/";
    static constexpr const char* kLevelRoot = "UIRootCanvas/StartPanel/Root/LevelRoot/";
    static constexpr const char* kGrid = "UIRootCanvas/StartPanel/Root/LevelRoot/ScrollView/Grid/";
    static constexpr const char* kPlay = "UIRootCanvas/PlayPanel/Root/";
    static constexpr const char* kPause = "UIRootCanvas/PausePanel/Root/Window/";
    static constexpr const char* kResult = "UIRootCanvas/ResultPanel/Root/";

    // Asset names of the levels the copy holds, with whether their jump button shows.
    static std::vector<std::pair<std::string, bool>> Levels() {
        return {{"Level_EasyGuide1", true},        {"Level_EasyGuide2", true},   {"Level_Easy3Wall", true},
                {"Level_EasyBottom2TopHideJump", false}, {"Level_NormalDownMap1", true}, {"Level_NormalPipe", true},
                {"Level_NormalSpine", true},       {"Level_HellDragMap2", true}, {"Level_Hell5Fu", true},
                {"Level_HardTrap", true},          {"Level_HellDraw", true}};
    }

    static void SetUpTestSuite() {
        assets_ = std::make_unique<testsupport::TempDir>();
        std::filesystem::copy(TARVO_SOURCE_ASSETS, assets_->path(), std::filesystem::copy_options::recursive);
        for (auto& [name, jump] : Levels())
            testsupport::WriteFile(assets_->File("WLevel/" + name + ".json"), LevelJson(name, jump));
    }
    static void TearDownTestSuite() { assets_.reset(); }

    static std::string LevelJson(const std::string& name, bool jump) {
        return R"({"kind":"level","root":{"name":")" + name + R"(",
  "components":[{"type":"GameLevel","posTsf":"Start","posTarget":"Target","boundaryLeft":0,"boundaryRight":20,
                 "showJumpButton":)" + (jump ? "true" : "false") + R"(}],
  "children":[
    {"name":"Start","pos":[0,0.5]},
    {"name":"Target","pos":[8,0]},
    {"name":"Floor","pos":[5,-0.5],"components":[{"type":"BoxCollider2D","size":[40,1]}]},
    {"name":"Flag","pos":[3,0.5],"components":[{"type":"BoxCollider2D","size":[0.5,1],"isTrigger":true},{"type":"LevelFlag"}]},
    {"name":"Result","components":[{"type":"EventResult"}]}]}})";
    }

    void TearDown() override {
        world.reset();
        eng::Log::SetSink({});
        eng::Prefs::Close();
        Main::channelOverride = -1;
        eng::AppEvents::Get().Reset();
    }

    // Starts the game on the main scene: channel and system language as given, progress as `prefs` sets it.
    void Boot(EChannelType channel = EChannelType::GooglePlay,
              eng::SystemLanguage language = eng::SystemLanguage::English) {
        eng::Services::Get().Reset(true);
        eng::Services::Get().language = language;
        auto opener = std::make_unique<eng::RecordingUrlOpener>();
        urls = opener.get();
        eng::Services::Get().SetUrlOpener(std::move(opener));
        eng::Input::Reset();
        eng::AppEvents::Get().Reset();
        eng::Resources::SetRoot(assets_->path());
        eng::Prefs::Open("");
        if (before) before();
        Main::channelOverride = int(channel);
        eng::Log::SetSink([this](eng::LogLevel, std::string_view m) { logs.emplace_back(m); });
        world = std::make_unique<eng::World>();
        ASSERT_TRUE(eng::SceneLoader::LoadScene("Main"));
        Frames(2);
        gc = GameCtrl::Instance();
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->gameState, EGameState::Menu);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Frame();
            eng::Input::EndFrame();
        }
    }
    // Clicks a button as a replay's "click" line does; the frame then runs.
    void Click(const std::string& path) {
        ASSERT_TRUE(eng::Button::ClickAtPath(path)) << "no clickable button at " << path;
        Frames(1);
    }
    // Clicks and tells how many UI clicks the press played; the frame then runs.
    int ClickSounds(const std::string& path) {
        int before = ClicksPlaying();
        EXPECT_TRUE(eng::Button::ClickAtPath(path)) << "no clickable button at " << path;
        int played = ClicksPlaying() - before;
        Frames(1);
        return played;
    }
    bool Clickable(const std::string& path) {
        eng::GameObject* go = eng::W().FindByPath(path);
        auto* b = go ? go->GetComponent<eng::Button>() : nullptr;
        return b && b->IsClickable();
    }
    bool Active(const std::string& path) {
        eng::GameObject* go = eng::W().FindByPath(path);
        return go && go->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        eng::GameObject* go = eng::W().FindByPath(path);
        auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : logs) n += l == line;
        return n;
    }
    // Texts of the fly tips now on screen.
    std::vector<std::string> FlyTips() const {
        std::vector<MessageTipUI*> tips;
        eng::W().FindObjectsOfType(tips);
        std::vector<std::string> out;
        for (MessageTipUI* t : tips)
            if (t->IsShow() && t->content.get()) out.push_back(t->content->text);
        return out;
    }
    // Effect channels now playing the UI click.
    int ClicksPlaying() const {
        int n = 0;
        if (SoundManager* sm = SoundManager::Instance())
            for (auto& r : sm->audioChannels)
                if (eng::AudioSource* s = r.get(); s && s->isPlaying() && s->clipName == "Sound/UIButtonClick") ++n;
        return n;
    }
    // Opens level `id` as the level select does and shows the play panel.
    void Play(int id) {
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [this] { gc->ShowPlayPanel(); });
        Frames(1);
    }
    // Ends the current run and waits for the result panel.
    void End(bool won) {
        gc->GameOver(won, false);
        Frames(31);
    }

    static inline std::unique_ptr<testsupport::TempDir> assets_;
    std::function<void()> before;  // runs on the fresh store before the scene loads
    std::unique_ptr<eng::World> world;
    GameCtrl* gc = nullptr;
    std::vector<std::string> logs;
    eng::RecordingUrlOpener* urls = nullptr;
};
