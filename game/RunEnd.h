#pragma once
// What ended a run, as the run report tells it: the object whose events led to the game over, how the
// game over was reached, the game time and where the unit stood.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Component;
}

// While alive, `c` is the component whose events are running (a trigger firing, a monster's fail
// event, ...). Scopes nest: the innermost one is the cause when its events reach the game over.
// Costs a pointer swap; nothing is allocated.
class EndCauseScope {
public:
    explicit EndCauseScope(const eng::Component* c);
    // A cause remembered earlier (a null id leaves the current one).
    explicit EndCauseScope(eng::ObjectId id);
    ~EndCauseScope();
    EndCauseScope(const EndCauseScope&) = delete;
    EndCauseScope& operator=(const EndCauseScope&) = delete;
    // The innermost running cause (null id when none).
    static eng::ObjectId Current();

private:
    eng::ObjectId prev_;
};

// Invokes a component's event with the component as the cause of whatever the event ends.
template <class E, class... A>
void InvokeAsCause(const eng::Component* c, const E& event, A... args) {
    EndCauseScope cause(c);
    event.Invoke(args...);
}

// Who calls the game over: the component and its operation ("Lose", "OnTriggerEnter2D", ...).
struct EndBy {
    const eng::Component* component = nullptr;
    const char* call = "";
};

struct RunEnd {
    bool won = false;
    bool skip = false;
    std::string cause;      // object path of the cause; empty when nothing is known
    std::string component;  // the cause's component type
    std::string by;         // "EventResult.Lose", "Bullet.OnTriggerEnter2D", ...; empty for a bare call
    double time = 0;        // game seconds
    bool hasUnit = false;
    eng::Vec2 unit;         // the unit's world position

    // Fills the record for a game over called now.
    static RunEnd Capture(bool won, bool skip, const EndBy& by, const eng::Component* unit);
};
