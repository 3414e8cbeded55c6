#pragma once
// Touch gestures: a pan recognizer that follows several fingers at once. A recognizer does nothing
// until it is added to the gesture system; the system updates every added recognizer once a frame,
// after the frame's input, from the fingers down (Input touches, pinned fingers included) and the
// mouse while its left button is held (a finger of the desktop).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {

// The numbers are part of the log lines levels write and tests read.
enum class GestureState : uint8_t { Possible = 1, Began = 2, Executing = 4, Ended = 8 };
const char* GestureStateName(GestureState s);

struct GestureTouch {
    int id = 0;  // Input::kMouse or the finger id
    Vec2 position;  // screen pixels
    bool began = false;  // first seen in this update
    bool ended = false;  // lifted in this update (its last position)
};

class PanGesture {
public:
    PanGesture(int minTouches, int maxTouches, float thresholdPixels)
        : minTouches_(minTouches < 1 ? 1 : minTouches), maxTouches_(maxTouches < minTouches_ ? minTouches_ : maxTouches),
          threshold_(thresholdPixels < 0 ? 0 : thresholdPixels) {}
    // Called on each state change, and in Executing on each update in which a touch moved, came or went.
    std::function<void(PanGesture&)> stateUpdated;

    GestureState state() const { return state_; }
    // The touches of the last update: the ones down (at most maxTouches, oldest first), then the ones
    // lifted in that update. In Ended these are the last touches with ended set.
    const std::vector<GestureTouch>& touches() const { return touches_; }
    // Screen positions of touches(), in the same order.
    void TouchPositions(std::vector<Vec2>& out) const;
    // Back to Possible without a callback, forgetting the touches.
    void Reset();
    // One update from the pointers now down (what the system calls each frame; tests may call it).
    void Update(const std::vector<GestureTouch>& down);

private:
    void SetState(GestureState s);
    int minTouches_, maxTouches_;
    float threshold_;
    GestureState state_ = GestureState::Possible;
    std::vector<GestureTouch> touches_;
    std::vector<GestureTouch> next_;
    Vec2 startCentre_;
    bool pressing_ = false;  // enough touches down, waiting for the threshold
};

// The added recognizers (one list for the program, like Input). The physics world's GestureSystem
// updates them each frame after the input; without a physics world there is nothing to touch and no
// update.
class Gestures {
public:
    // Updated in the order they were added; adding twice does nothing. A recognizer must be removed
    // before it is destroyed.
    static void Add(PanGesture* g);
    static void Remove(PanGesture* g);
    // Every recognizer added back to Possible (no callback).
    static void ResetAll();
    static size_t count();
    // One update of every recognizer from the pointers down now (what the system does each frame).
    static void UpdateAll();
};

// Made with the physics world (beside the stage pointer input).
class GestureSystem : public WorldSystem {
public:
    void OnInput() override { Gestures::UpdateAll(); }
};

}  // namespace eng
