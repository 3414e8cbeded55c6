/*
 * Plays back ad outcomes from a text script in place of a real network. Parse sorts the words into
 * a load queue and a show queue for each format; Load and Show take from the front of these,
 * update the ready and loading flags and queue the resulting events. Events leave only through
 * Tick, while IsReady answers from the flags and can be ahead of them. Both formats share one
 * event queue, so events go out in the order of the calls.
 */
#include "ads/ScriptedAdNetwork.h"

#include <sstream>

namespace {
struct Word {
    const char* text;
    ScriptedAdNetwork::Outcome outcome;
    bool load;  // a load outcome (else a show outcome)
};
const Word kWords[] = {
    {"loaded", ScriptedAdNetwork::Outcome::Loaded, true},
    {"load-failed", ScriptedAdNetwork::Outcome::LoadFailed, true},
    {"not-ready", ScriptedAdNetwork::Outcome::NotReady, true},
    {"reward", ScriptedAdNetwork::Outcome::Reward, false},
    {"close", ScriptedAdNetwork::Outcome::Close, false},
    {"show-failed", ScriptedAdNetwork::Outcome::ShowFailed, false},
    {"close-reward", ScriptedAdNetwork::Outcome::CloseReward, false},
    {"reward-twice", ScriptedAdNetwork::Outcome::RewardTwice, false},
};

// Cuts spaces and tabs at both ends; a string of nothing else gives "". For " video:close " a is 1
// and b is 11, so 11 characters are kept.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

// Resets both formats and drops undelivered events, but keeps `calls`. After a false return the
// items before the bad one are already queued. An empty script passes; an empty item, as in
// "video:close,,inter:close", fails as item 2.
bool ScriptedAdNetwork::Parse(const std::string& script, std::string& error) {
    for (auto& s : state_) s = FormatState{};
    pending_.clear();
    if (Trim(script) == "none") return true;
    std::stringstream in(script);
    std::string item;
    int n = 0;
    while (std::getline(in, item, ',')) {
        ++n;
        item = Trim(item);
        size_t colon = item.find(':');
        std::string fmt = colon == std::string::npos ? std::string() : item.substr(0, colon);
        // Only the whole item was trimmed, so "video: reward" yields " reward" and is refused as
        // unknown.
        std::string word = colon == std::string::npos ? item : item.substr(colon + 1);
        int f = fmt == "video" ? 0 : fmt == "inter" ? 1 : -1;
        if (f < 0) {
            error = "ad script item " + std::to_string(n) + " \"" + item + "\": start it with video: or inter:";
            return false;
        }
        const Word* w = nullptr;
        for (const Word& k : kWords)
            if (word == k.text) w = &k;
        // True for a known show outcome that involves a reward, which an interstitial cannot have:
        // "inter:reward" is refused, "video:reward" is not.
        bool interOnly = w && f == 1 && !w->load && w->outcome != Outcome::Close && w->outcome != Outcome::ShowFailed;
        if (!w || interOnly) {
            error = "ad script item " + std::to_string(n) + " \"" + item + "\": unknown outcome" +
                    (interOnly ? " for an interstitial (close or show-failed)" : "");
            return false;
        }
        (w->load ? state_[f].loads : state_[f].shows).push_back(w->outcome);
    }
    return true;
}

void ScriptedAdNetwork::Queue(AdEvent e, AdFormat f, const std::string& placement, int code, const std::string& msg) {
    AdEventInfo info;
    info.format = f;
    info.placement = placement;
    info.errorCode = code;
    info.message = msg;
    pending_.push_back({e, std::move(info)});
}

void ScriptedAdNetwork::Load(AdFormat format, const std::string& placement) {
    calls.push_back(std::string("load ") + AdFormatName(format) + " " + placement);
    FormatState& s = state_[int(format)];
    // Only a not-ready outcome sets `loading`, and only Parse clears it, so later loads of the
    // format add to `calls` but use up no outcome and send nothing.
    if (s.loading) return;  // the first load is still under way
    Outcome o = Outcome::Loaded;
    if (!s.loads.empty()) {
        o = s.loads.front();
        s.loads.pop_front();
    }
    switch (o) {
        case Outcome::NotReady: s.loading = true; break;
        case Outcome::LoadFailed: Queue(AdEvent::LoadFailed, format, placement, 3001, "no fill"); break;
        default:
            // Ready at once, a Tick or more before the Loaded event is delivered.
            s.ready = true;
            Queue(AdEvent::Loaded, format, placement);
            break;
    }
}

bool ScriptedAdNetwork::IsReady(AdFormat format, const std::string&) const { return state_[int(format)].ready; }

void ScriptedAdNetwork::Show(AdFormat format, const std::string& placement) {
    calls.push_back(std::string("show ") + AdFormatName(format) + " " + placement);
    FormatState& s = state_[int(format)];
    if (!s.ready) {
        Queue(AdEvent::ShowFailed, format, placement, 4001, "nothing loaded");
        return;
    }
    // Each show uses up the loaded ad, even one scripted to fail, so the next show needs another
    // load. The check above returns before an outcome is taken.
    s.ready = false;
    Outcome o = format == AdFormat::RewardedVideo ? Outcome::Reward : Outcome::Close;
    if (!s.shows.empty()) {
        o = s.shows.front();
        s.shows.pop_front();
    }
    if (o == Outcome::ShowFailed) {
        Queue(AdEvent::ShowFailed, format, placement, 4002, "show failed");
        return;
    }
    Queue(AdEvent::Shown, format, placement);
    switch (o) {
        case Outcome::Reward: Queue(AdEvent::Rewarded, format, placement); break;
        case Outcome::RewardTwice:
            Queue(AdEvent::Rewarded, format, placement);
            Queue(AdEvent::Rewarded, format, placement);
            break;
        default: break;
    }
    Queue(AdEvent::Closed, format, placement);
    if (o == Outcome::CloseReward) Queue(AdEvent::Rewarded, format, placement);
}

void ScriptedAdNetwork::Tick() {
    if (pending_.empty()) return;
    // Taken off the queue before Emit, so a listener may call Load or Show from its handler; what
    // that queues waits for a later Tick.
    Queued q = std::move(pending_.front());
    pending_.pop_front();
    Emit(q.event, q.info);
}
