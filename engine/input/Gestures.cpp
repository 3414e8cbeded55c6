/*
 * Tracks pans over a shared list of recognizers. UpdateAll collects the pointers now down and
 * passes them to each recognizer, whose Update first merges them into its own touch list and then
 * moves its state: Possible to Began once the centre of the touches has travelled the threshold,
 * Executing while they change, Ended when too few remain, then Possible again.
 */
#include "engine/input/Gestures.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace eng {
namespace {
// Holds plain pointers and does not own the recognizers.
std::vector<PanGesture*>& List() {
    static std::vector<PanGesture*> l;
    return l;
}
}  // namespace

const char* GestureStateName(GestureState s) {
    switch (s) {
        case GestureState::Possible: return "Possible";
        case GestureState::Began: return "Began";
        case GestureState::Executing: return "Executing";
        case GestureState::Ended: return "Ended";
    }
    return "Possible";
}

void PanGesture::TouchPositions(std::vector<Vec2>& out) const {
    out.clear();
    for (const GestureTouch& t : touches_) out.push_back(t.position);
}

void PanGesture::Reset() {
    state_ = GestureState::Possible;
    touches_.clear();
    pressing_ = false;
}

// The state is stored before the callback runs, so the callback reads the new one.
void PanGesture::SetState(GestureState s) {
    state_ = s;
    if (stateUpdated) stateUpdated(*this);
}

void PanGesture::Update(const std::vector<GestureTouch>& down) {
    // The new touch list: those still down (kept in their old order, newcomers after, up to the
    // maximum), then the lifted ones at their last position.
    next_.clear();
    bool changed = false;
    for (const GestureTouch& old : touches_) {
        // A lifted touch was already reported in the previous update and is dropped now.
        if (old.ended) continue;
        auto it = std::find_if(down.begin(), down.end(), [&](const GestureTouch& d) { return d.id == old.id; });
        if (it == down.end()) {
            next_.push_back({old.id, old.position, false, true});
            changed = true;
            continue;
        }
        changed |= it->position.x != old.position.x || it->position.y != old.position.y;
        next_.push_back({old.id, it->position, false, false});
    }
    for (const GestureTouch& d : down) {
        auto known = std::find_if(next_.begin(), next_.end(), [&](const GestureTouch& t) { return t.id == d.id; });
        if (known != next_.end()) continue;
        int held = int(std::count_if(next_.begin(), next_.end(), [](const GestureTouch& t) { return !t.ended; }));
        // With a maximum of 2, a third finger is ignored until one of the first two lifts. Lifted
        // touches don't count, so it can take the place in that same update.
        if (held >= maxTouches_) break;
        next_.push_back({d.id, d.position, true, false});
        changed = true;
    }
    // Lifted touches after the held ones.
    std::stable_partition(next_.begin(), next_.end(), [](const GestureTouch& t) { return !t.ended; });
    // Swapping lets both vectors keep their storage from update to update.
    touches_.swap(next_);
    const int held = int(std::count_if(touches_.begin(), touches_.end(), [](const GestureTouch& t) { return !t.ended; }));

    Vec2 centre;
    // The division is reached only for a touch still down, so held is at least 1.
    for (const GestureTouch& t : touches_)
        if (!t.ended) centre = centre + t.position * (1.0f / float(held));

    if (state_ == GestureState::Began || state_ == GestureState::Executing) {
        if (held < minTouches_) {
            SetState(GestureState::Ended);
            // Set directly, so the return to Possible makes no callback. The lifted touches are
            // erased only after the Ended callback has had them.
            state_ = GestureState::Possible;
            pressing_ = false;
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const GestureTouch& t) { return t.ended; }),
                           touches_.end());
        } else if (changed) {
            SetState(GestureState::Executing);
        }
        return;
    }
    if (held < minTouches_) {
        // Falling below the minimum forgets the press, so the next one measures from a new start
        // centre.
        pressing_ = false;
        return;
    }
    if (!pressing_) {
        pressing_ = true;
        startCentre_ = centre;
    }
    Vec2 moved = centre - startCentre_;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and begins the pan. A threshold of 0 begins it in the first update with enough touches.
    if (moved.x * moved.x + moved.y * moved.y >= threshold_ * threshold_) SetState(GestureState::Began);
}

void Gestures::Add(PanGesture* g) {
    auto& l = List();
    if (g && std::find(l.begin(), l.end(), g) == l.end()) l.push_back(g);
}

void Gestures::Remove(PanGesture* g) {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), g), l.end());
}

void Gestures::ResetAll() {
    for (PanGesture* g : List()) g->Reset();
}

size_t Gestures::count() { return List().size(); }

void Gestures::UpdateAll() {
    auto& l = List();
    if (l.empty()) return;
    // Both buffers are static to reuse their storage, so a callback must not call UpdateAll
    // itself.
    static std::vector<GestureTouch> down;
    static std::vector<PanGesture*> updating;
    down.clear();
    if (Input::GetMouseButton(0)) down.push_back({Input::kMouse, Input::mousePosition()});
    for (int i = 0; i < Input::touchCount(); ++i) down.push_back({Input::GetTouch(i).fingerId, Input::GetTouch(i).position});
    // A callback may add or remove recognizers: walk a copy, skipping the ones removed meanwhile.
    updating = l;
    for (PanGesture* g : updating)
        if (std::find(l.begin(), l.end(), g) != l.end()) g->Update(down);
}

}  // namespace eng
