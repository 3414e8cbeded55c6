#pragma once
// A fixture level of tests/fixtures/gadgets/ played in the real main scene: the game's assets (without
// the sounds) are copied to a temporary folder, the fixture becomes the first level's asset, and the
// level is loaded by the game controller as the level select would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "actors/UnitMovement.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "foundation/SoundManager.h"

// Loads a level file "WLevel/L.json" whose root has `components` (JSON objects, comma separated)
// or, with `children`, those child objects; expects it refused and returns its problems.
inline std::vector<std::string> RefusedLevel(const std::string& components, const std::string& children = "") {
    std::vector<std::string> errors;
    const std::string level = R"({"kind":"level","root":{"name":"L","components":[)" + components + R"(],"children":[)" +
                              children + "]}}";
    EXPECT_EQ(eng::AssetLoader::Build(level, "WLevel/L.json", errors), nullptr) << components << children;
    EXPECT_FALSE(errors.empty()) << components << children;
    for (const std::string& e : errors) EXPECT_NE(e.find("WLevel/L.json"), std::string::npos) << e;
    return errors;
}

class PropLevel : public ::testing::Test {
protected:
    // Loads tests/fixtures/gadgets/<fixture>.json as level 1 and lets one frame run.
    void Play(const std::string& fixture) {
        eng::Services::Get().Reset(true);
        eng::Input::Reset();
        namespace fs = std::filesystem;
        for (auto& e : fs::directory_iterator(TARVO_SOURCE_ASSETS))
            if (e.path().filename() != "Sound" && e.path().filename() != "WLevel")
                fs::copy(e.path(), fs::path(assets.path()) / e.path().filename(), fs::copy_options::recursive);
        std::string src = std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/gadgets/" + fixture + ".json";
        ASSERT_TRUE(fs::exists(src)) << src;
        testsupport::WriteFile(assets.File("WLevel/Level_EasyGuide1.json"), testsupport::ReadFile(src));
        eng::Resources::SetRoot(assets.path());
        eng::Prefs::Open("");
        eng::Log::SetSink([this](eng::LogLevel, std::string_view l) { log.emplace_back(l); });
        eng::Log::ResetCounts();
        ASSERT_TRUE(eng::SceneLoader::LoadScene("Main"));
        Frames(2);
        gc = GameCtrl::Instance();
        ASSERT_NE(gc, nullptr);
        gc->LoadLevel(1, [this] { gc->ShowPlayPanel(); });
        ASSERT_NE(gc->curGameLevel.get(), nullptr) << (log.empty() ? "" : log.back());
        Frames(1);
    }
    void TearDown() override {
        eng::Log::SetSink({});
        eng::Prefs::Close();
        eng::Input::Reset();
        eng::Physics2D::ResetSettings();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            eng::Input::EndFrame();
        }
    }
    // Runs frames until `done` holds (true) or `max` frames have passed (false).
    bool RunUntil(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    UnitMovement* Unit() const { return gc->curUnit.get(); }
    eng::Vec3 UnitPos() const { return Unit()->transform()->position(); }
    // An object of the level by its path below the level root.
    eng::GameObject* Obj(const std::string& path) const {
        eng::Transform* t = gc->curGameLevel->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        eng::GameObject* g = Obj(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // The run has ended as lost / won.
    bool Lost() const { return gc->runEnded() && !gc->gameResult; }
    bool Logged(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Screen position of a world point through the main camera's stage view.
    static eng::Vec2 ScreenOf(eng::Vec3 world) { return eng::WorldToScreenPoint(world).xy(); }
    // The fixture copies no sounds; these (names under Sound/) are wanted, to be seen playing.
    void WithSounds(std::initializer_list<const char*> names) {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(assets.path()) / "Sound");
        for (const char* n : names)
            fs::copy_file(std::string(TARVO_SOURCE_ASSETS) + "/Sound/" + n + ".wav", assets.File(std::string("Sound/") + n + ".wav"),
                          fs::copy_options::overwrite_existing);
    }
    // Effect channels now playing the sound `name`.
    static int Playing(const std::string& name) {
        int n = 0;
        if (SoundManager* sm = SoundManager::Instance())
            for (auto& r : sm->audioChannels)
                if (eng::AudioSource* s = r.get(); s && s->isPlaying() && s->clipName == "Sound/" + name) ++n;
        return n;
    }
    static void Mouse(eng::PointerPhase ph, eng::Vec2 p) { eng::Input::Pointer({eng::Input::kMouse, ph, p, 0}); }
    // Screen position of a level object's pivot, moved by a world offset.
    eng::Vec2 At(const std::string& path, eng::Vec2 worldOffset = {}) const {
        return ScreenOf(Obj(path)->transform()->position() + eng::Vec3(worldOffset));
    }
    static void Finger(int id, eng::PointerPhase ph, eng::Vec2 p) { eng::Input::Pointer({id, ph, p}); }
    // A press and release of the mouse on a level object.
    void Click(const std::string& path) {
        Mouse(eng::PointerPhase::Down, At(path));
        Frames(1);
        Mouse(eng::PointerPhase::Up, At(path));
        Frames(1);
    }
    void PlaceUnit(float x, float y) {
        Unit()->transform()->SetPosition({x, y, 0});
        Unit()->Rig()->SetVelocity({0, 0});
    }

    testsupport::TempDir assets;
    eng::World w;
    GameCtrl* gc = nullptr;
    std::vector<std::string> log;
};
