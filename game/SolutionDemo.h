#pragma once
// The "watch the solution" demonstration: the level's own win replay ("WLevel/<asset>.win.replay")
// played in the running level with the player's input held back. It ends when the replay reaches the
// goal, fails, runs out, or the player skips it, and always goes back to the level's start: a
// demonstration never records a win, a star, a clear time or an achievement.
#include <string>
#include <vector>

#include "engine/app/Replay.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"

class SolutionDemo : public Singleton<SolutionDemo> {
public:
    static constexpr double kEndPause = 1.0;  // seconds the reached goal stays in view
    static constexpr double kOverrun = 6.0;   // seconds after the replay's last event before it gives up

    // Whether the level `assetName` ships a win replay that parses.
    static bool HasSolution(const std::string& assetName);
    // True while a demonstration runs (nothing of the run counts then).
    static bool Running();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Restarts level `levelId` from its start and plays its solution; false when it has none.
    bool Play(int levelId);
    // Ends the demonstration now, back at the level's start.
    void Stop();
    // The run ended during the demonstration (goal or defeat): the end is shown briefly, then Stop().
    void RunEnded(bool won);
    bool running() const { return running_; }
    bool lastReachedGoal() const { return reachedGoal_; }

private:
    struct Feed : eng::WorldSystem {
        SolutionDemo* demo = nullptr;
        void OnInput() override;
    };
    void Tick();
    void ReleaseAll();
    // Ends the demonstration; `restart`: back to the level's start (not while the scene goes away).
    void End(bool restart);
    static std::string ReplayName(const std::string& assetName);

    Feed feed_;
    eng::ReplayPlayer player_;
    eng::ReplayHandlers handlers_;  // built once: nothing is allocated per frame
    bool running_ = false;
    bool ending_ = false;
    bool reachedGoal_ = false;
    int levelId_ = 0;
    double origin_ = 0;  // game time that the replay's 0 stands for
    double endAt_ = 0;
};
