#pragma once
// A network that plays a script, for tests and headless runs: each load and each show of a format takes
// the next outcome written for that format, in order. Events come one per Tick (one frame), as an SDK
// would send them later, never inside the call.
//
// Script: comma-separated items FORMAT:OUTCOME, FORMAT "video" or "inter".
//   load outcomes:  loaded | load-failed | not-ready (the load never finishes)
//   show outcomes:  reward (rewarded, then closed) | close (closed before the reward) | show-failed
//                   | close-reward (closed, then a late reward) | reward-twice (two rewards, then closed)
// With no outcome left, a load answers "loaded", a video show "reward" and an interstitial show "close".
// "none" is the empty script.
#include <deque>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"

class ScriptedAdNetwork : public AdNetwork {
public:
    enum class Outcome { Loaded, LoadFailed, NotReady, Reward, Close, ShowFailed, CloseReward, RewardTwice };

    // False with a message naming the bad item.
    bool Parse(const std::string& script, std::string& error);

    const char* name() const override { return "scripted"; }
    void Load(AdFormat format, const std::string& placement) override;
    bool IsReady(AdFormat format, const std::string& placement) const override;
    void Show(AdFormat format, const std::string& placement) override;
    void Tick() override;

    // Calls so far, for tests: "load video b123", "show inter b456", ...
    std::vector<std::string> calls;
    // Events not yet delivered.
    size_t Pending() const { return pending_.size(); }

private:
    struct Queued {
        AdEvent event;
        AdEventInfo info;
    };
    struct FormatState {
        std::deque<Outcome> loads, shows;
        bool ready = false;
        bool loading = false;
    };
    FormatState state_[2];
    std::deque<Queued> pending_;
    void Queue(AdEvent e, AdFormat f, const std::string& placement, int code = 0, const std::string& msg = {});
};
