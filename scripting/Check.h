#pragma once
// The one way scripting components check what a level wires into them.
//  - Load time (Component::Validate): every missing reference, empty list slot or index a list does not
//    have is one error naming the file, the object, the component and the field.
//  - Run time: an operation that meets such a problem logs one line and does nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace eng {
class Component;
class LoadContext;
}  // namespace eng

namespace scripting {

class Checker {
public:
    explicit Checker(eng::LoadContext& ctx) : ctx_(ctx) {}

    void Problem(const char* field, std::string_view msg);
    // A reference that must be set.
    template <class T>
    void Required(const char* field, const eng::Ref<T>& r) {
        if (!r) Problem(field, "is not set");
    }
    // A list of references: no empty slot; with `nonEmpty`, at least one entry.
    template <class T>
    void Slots(const char* field, const std::vector<eng::Ref<T>>& list, bool nonEmpty = false) {
        if (nonEmpty && list.empty()) Problem(field, "is empty");
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i]) Problem(field, "slot " + std::to_string(i) + " is empty");
    }
    // `index` must name an entry of a list of `size` entries.
    void Index(const char* field, int index, size_t size, const char* listField);
    void NonEmpty(const char* field, size_t size) {
        if (size == 0) Problem(field, "is empty");
    }

private:
    eng::LoadContext& ctx_;
};

// Logs one error line: "<Type> '<object path>' <op>: <what> (<outcome>)".
void Fault(const eng::Component* who, std::string_view op, std::string_view what, std::string_view outcome = "ignored");

// The referenced object, or nullptr after logging that `field` is not set.
template <class T>
T* Need(const eng::Component* who, const eng::Ref<T>& r, const char* field, const char* op,
        std::string_view outcome = "ignored") {
    if (T* t = r.get()) return t;
    Fault(who, op, std::string(field) + (r.IsSet() ? " was destroyed" : " is not set"), outcome);
    return nullptr;
}

}  // namespace scripting
