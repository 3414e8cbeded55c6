/*
 * Runs a binding list's persistent calls on targets looked up by id, skipping those that no longer
 * resolve.
 */
#include "engine/reflect/Binding.h"

#include "engine/core/Log.h"

namespace eng {

Arg MakeArg(const Object* o) {
    Arg a;
    a.kind = ArgKind::Object;
    if (o) a.obj = o->id();
    return a;
}

void BindingListBase::InvokePersistent(const Arg* dyn) const {
    if (persistent_.empty()) return;
    // Iterates a copy, since a called method may edit this list.
    auto snapshot = persistent_;
    static const Arg none;
    for (auto& c : snapshot) {
        Object* target = ResolveObject(c.target);
        if (!target || !c.method || !c.method->invoke) continue;  // target destroyed: dropped
        // A dynamic argument of another kind is replaced by an empty Arg.
        const Arg& a = c.hasConst ? c.constArg : (dyn && c.method->arg == dyn->kind ? *dyn : none);
        c.method->invoke(target, a);
    }
}

}  // namespace eng
