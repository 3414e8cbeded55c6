/*
 * Keeps one shared id, the innermost component whose events are running. Each scope saves the id
 * it finds and puts it back at its end, and Capture resolves the id when a game over is called.
 */
#include "game/RunEnd.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
eng::ObjectId gCurrent;
}

// A null component leaves the outer cause running; prev_ is saved either way, so the destructor is
// right in both cases.
EndCauseScope::EndCauseScope(const eng::Component* c) : prev_(gCurrent) {
    if (c) gCurrent = c->id();
}

EndCauseScope::EndCauseScope(eng::ObjectId id) : prev_(gCurrent) {
    if (!id.IsNull()) gCurrent = id;
}

// Scopes must end in the reverse order of their creation, as local variables do.
EndCauseScope::~EndCauseScope() { gCurrent = prev_; }

eng::ObjectId EndCauseScope::Current() { return gCurrent; }

RunEnd RunEnd::Capture(bool won, bool skip, const EndBy& by, const eng::Component* unit) {
    RunEnd e;
    e.won = won;
    e.skip = skip;
    // The innermost firing object; without one, whoever called the game over is the cause.
    const eng::Component* cause = dynamic_cast<const eng::Component*>(eng::ResolveObject(gCurrent));
    if (!cause) cause = by.component;
    if (cause) {
        e.cause = cause->gameObject()->Path();
        e.component = std::string(cause->TypeName());
    }
    if (by.component) e.by = std::string(by.component->TypeName()) + "." + by.call;
    e.time = eng::Time::time();
    if (unit) {
        eng::Vec3 p = unit->transform()->position();
        e.hasUnit = true;
        e.unit = {p.x, p.y};
    }
    return e;
}
