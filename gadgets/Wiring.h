#pragma once
// Run-time side of the props' wiring checks: an operation that meets a missing reference logs one
// line naming the component and does nothing.
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace eng {
class Component;
}

namespace gadgets {

// Logs one error line: "<Type> '<object path>' <op>: <what> (ignored)".
void Fault(const eng::Component* who, std::string_view op, std::string_view what);

// The referenced object, or nullptr after logging that `field` is not set.
template <class T>
T* Need(const eng::Component* who, const eng::Ref<T>& r, const char* field, const char* op) {
    if (T* t = r.get()) return t;
    Fault(who, op, std::string(field) + (r.IsSet() ? " was destroyed" : " is not set"));
    return nullptr;
}

}  // namespace gadgets
