/*
 * Plays a recorded win as scripted input in the running level. Play loads the events, resets the
 * level and fixes the time origin; from then on the feed calls Tick on each input step, which
 * applies the replay up to the current time. A finished run, a replay that has run out and a new
 * Play all lead to Stop, and End then lets go of the controls, gives the input back and resets the
 * level. running_ guards this path, and ending_ marks the pause between the run's end and Stop.
 */
#include "game/SolutionDemo.h"

#include "actors/ControlButtons.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "ui/DemoPanel.h"
#include "ui/UIManager.h"

namespace {
// The on-screen controls a win replay may hold.
const std::vector<std::string> kControls = {"left", "right", "jump"};
// A level opened from the command line starts after the run's second frame; its replays count from
// the run's start, so the demonstration's 0 lies that far before the level's load.
constexpr int kLoadFrame = 2;

bool LoadEvents(const std::string& path, std::vector<eng::ReplayEvent>& events) {
    std::vector<std::string> errors;
    if (eng::Replay::Load(path, kControls, events, errors)) return true;
    for (const std::string& e : errors) eng::Log::Error("solution replay: " + e);
    return false;
}
}  // namespace

std::string SolutionDemo::ReplayName(const std::string& assetName) { return "WLevel/" + assetName + ".win"; }

bool SolutionDemo::HasSolution(const std::string& assetName) {
    std::string path;
    return !assetName.empty() && eng::Resources::Resolve(ReplayName(assetName), ".replay", path);
}

// HasInstance is asked first, so the query is false when no demonstration object exists.
bool SolutionDemo::Running() { return HasInstance() && Instance()->running_; }

void SolutionDemo::Awake() {
    SetInstance(this);
    handlers_.click = [](const std::string& p) { return eng::Button::ClickAtPath(p); };
    handlers_.control = [](const std::string& name, bool down) { return PressControl(name, down); };
}

void SolutionDemo::OnEnable() {
    feed_.demo = this;
    // The world is given a pointer to a member of this object, so OnDisable has to take it out
    // again.
    eng::W().AddSystemFirst(&feed_);
}

void SolutionDemo::OnDisable() {
    if (running_) End(false);
    // The world may already be gone when the program shuts down.
    if (eng::World::Exists()) eng::W().RemoveSystem(&feed_);
}

bool SolutionDemo::Play(int levelId) {
    GameCtrl* gc = GameCtrl::Instance();
    const LevelData* level = gc ? gc->GetLevelData(levelId) : nullptr;
    std::string path;
    std::vector<eng::ReplayEvent> events;
    // All that can fail comes before any state changes, so a level without a solution leaves the
    // current run and demonstration as they are.
    if (!level || !eng::Resources::Resolve(ReplayName(level->assetName), ".replay", path) || !LoadEvents(path, events)) {
        eng::Log::Error("SolutionDemo: level " + std::to_string(levelId) + " has no solution to show");
        return false;
    }
    // Must come before levelId_ changes, because End compares it with the current level to decide
    // on the reset.
    if (running_) Stop();
    player_ = eng::ReplayPlayer(std::move(events));
    levelId_ = levelId;
    running_ = true;
    ending_ = false;
    reachedGoal_ = false;
    gc->ClearLevelFlag();
    gc->curLevelId = levelId;
    gc->ResetCurLevel();
    // Example: loaded at 10 s with 60 frames per second, the origin is 10 - 2/60, about 9.967, so
    // an event at 0.5 is due at 10.467. With the last event at 12, endAt_ is about 27.967.
    origin_ = eng::W().time() - double(kLoadFrame) / eng::W().targetFrameRate();
    endAt_ = origin_ + player_.lastTime() + kOverrun;
    // Escape and Back still reach the panels: they skip the demonstration.
    eng::Input::HoldForScript(true, {eng::Key::Escape, eng::Key::AC_Back});
    if (DemoPanel* p = UIManager::FindPanel<DemoPanel>()) p->Show();
    eng::Log::Info("SolutionDemo: showing the solution of level " + std::to_string(levelId));
    return true;
}

// Lets go of both the on-screen controls and the keys, so nothing the replay held down stays
// pressed after it.
void SolutionDemo::ReleaseAll() {
    eng::Input::ScriptInput script;
    for (const std::string& c : kControls) PressControl(c, false);
    for (eng::Key k : {eng::Key::Left, eng::Key::Right, eng::Key::Up, eng::Key::Space, eng::Key::A, eng::Key::D,
                       eng::Key::W})
        eng::Input::SetKey(k, false);
}

void SolutionDemo::Stop() { End(true); }

void SolutionDemo::End(bool restart) {
    if (!running_) return;
    ReleaseAll();
    running_ = false;
    ending_ = false;
    eng::Input::HoldForScript(false);
    // Drops the Stop that RunEnded may have scheduled; left pending, it could cut short a
    // demonstration started during the pause.
    CancelInvoke();
    if (DemoPanel* p = UIManager::FindPanel<DemoPanel>()) p->Hide();
    GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
    // Resets only while the demonstrated level is still the current one and loaded; another level
    // must not be restarted.
    if (restart && gc && gc->CurLevelId() == levelId_ && gc->curGameLevel) {
        gc->ClearLevelFlag();
        gc->ResetCurLevel();
    }
    eng::Log::Info(std::string("SolutionDemo: ended") + (reachedGoal_ ? " at the goal" : ""));
}

void SolutionDemo::RunEnded(bool won) {
    // The first end counts: a later defeat during the pause cannot overwrite a reached goal.
    if (!running_ || ending_) return;
    ending_ = true;
    reachedGoal_ = won;
    ReleaseAll();
    Invoke("Stop", kEndPause, [this] { Stop(); });
}

void SolutionDemo::Tick() {
    if (!running_ || ending_) return;
    // A tap on the skip button, which the held input does not deliver.
    if (DemoPanel* p = UIManager::FindPanel<DemoPanel>())
        for (const eng::PointerEvent& e : eng::Input::heldBackEvents())
            if (e.phase == eng::PointerPhase::Up && p->SkipAt(e.position)) {
                // Leaves at once, so no replay event is applied after the skip.
                p->OnSkipButton();
                return;
            }
    const double now = eng::W().time();
    {
        // The block closes this script scope before Stop runs, as ReleaseAll opens its own.
        eng::Input::ScriptInput script;
        player_.Apply(now - origin_, handlers_);
    }
    // The time after the last event lets the unit still travel to the goal without further input.
    if (player_.done() && now >= endAt_) Stop();
}

void SolutionDemo::Feed::OnInput() {
    if (demo) demo->Tick();
}

TARVO_REGISTER(RegisterSolutionDemo) {
    eng::TypeBuilder<SolutionDemo>("SolutionDemo")
        .Doc("Plays a level's win replay in the running level as a demonstration; nothing of it is stored.")
        .Method<&SolutionDemo::Stop>("Stop");
}
