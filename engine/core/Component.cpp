/*
 * Connects a component to the world that runs it: enabling, delayed calls and coroutines are all
 * passed on to World, which holds the calls and routines under the component's id. Only the
 * enabled flag is changed here directly.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

Component::~Component() = default;

const TypeInfo* Component::typeInfo() const { return type_; }

std::string_view Component::TypeName() const { return type_ ? std::string_view(type_->name) : std::string_view("Component"); }

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    World* w = go_ ? go_->world() : nullptr;
    // Comes before the early return so that passes which parked the component while disabled are
    // released even if it is not yet awake or its object is inactive.
    if (e && w) w->UnparkHooks(this);
    if (!w || !awoken_ || !go_->activeInHierarchy()) return;
    if (e) w->EnableComponent(this);
    else w->DisableComponent(this);
}

void Component::Invoke(std::string_view name, double delay, std::function<void()> fn) {
    W().AddCall(id(), name, delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, double delay, double period, std::function<void()> fn) {
    W().AddCall(id(), name, delay, period, std::move(fn));
}

void Component::CancelInvoke() { W().CancelCalls(id(), {}, true); }
void Component::CancelInvoke(std::string_view name) { W().CancelCalls(id(), name, false); }

bool Component::IsInvoking(std::string_view name) const { return W().HasCall(id(), name, false); }

bool Component::IsInvoking() const { return W().HasCall(id(), {}, true); }

RoutineHandle Component::StartCoroutine(Routine r) {
    World& w = W();
    // Release hands the coroutine over to this function, so the inactive path below has to destroy
    // it itself.
    Routine::Handle h = r.Release();
    if (!h) return {};
    if (!go_->activeInHierarchy()) {  // a routine cannot start on an inactive object
        h.destroy();
        return {};
    }
    World::RoutineEntry e;
    e.owner = id();
    e.ownerGo = go_;
    e.id = w.nextRoutineId_++;
    e.h = h;
    w.routines_.push_back(e);
    // Run until the first wait, inside this call.
    size_t idx = w.routines_.size() - 1;
    w.StepRoutine(w.routines_[idx]);
    // The id comes from the local copy, so it does not depend on what the first step did to the
    // list.
    return {e.id};
}

void Component::StopCoroutine(RoutineHandle h) {
    for (auto& r : W().routines_)
        if (r.id == h.id && !r.dead) {
            // Only marked, not erased, so the other entries keep their places.
            r.dead = true;
        }
}

void Component::StopAllCoroutines() { W().StopRoutinesOf(id()); }

}  // namespace eng
