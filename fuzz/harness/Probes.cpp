/*
 * Makes the harness's component types known to the type registry, so that loaded assets can name
 * them, set their fields and bind their operations. RegisterProbeTypes does this once and then
 * notes the address of each permitted method record, which IsProbeOperation later looks up.
 * FireAll sets the bound operations going by raising the events of one probe.
 */
#include "fuzz/harness/Probes.h"

#include <set>

#include "engine/reflect/Register.h"
#include "fuzz/harness/Harness.h"

namespace fuzzh {
namespace {
// Holds addresses, so a method is recognised by its record in the registry and not by its name.
std::set<const void*>& allowed() {
    static std::set<const void*> s;
    return s;
}
}  // namespace

// Bound operations can change this probe as the events go by: onInt bound to SetCount leaves i at
// 3, and onFloat bound to PutFloat adds 0.5 to f.
void Probe::FireAll() {
    eng::Transform* t = transform();
    onVoid.Invoke();
    onBool.Invoke(true);
    onInt.Invoke(3);
    onFloat.Invoke(0.5f);
    onTransform.Invoke(t);
    onObject.Invoke(gameObject());
    onPair.Invoke(t, t->parent());
}

bool IsProbeOperation(const void* m) { return allowed().count(m) != 0; }

void RegisterProbeTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The gap between 1 and 7 leaves numbers that belong to no name.
    eng::RegisterEnum<ProbeMode>("ProbeMode", {{"Off", 0}, {"On", 1}, {"Far", 7}});
    eng::TypeBuilder<ProbeTarget>("ProbeTarget")
        .Field("label", &ProbeTarget::label)
        .Method<&ProbeTarget::Hit>("Hit")
        .Method<&ProbeTarget::Label>("Label");
    // Three operations share the name "Put" and differ only in their argument type, so a binding
    // has to be told apart by its argument. The counters calls and hooks are left out, so assets
    // cannot set them.
    eng::TypeBuilder<Probe>("Probe")
        .Field("i", &Probe::i)
        .Field("f", &Probe::f)
        .Field("b", &Probe::b)
        .Field("s", &Probe::s)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("color", &Probe::color)
        .Field("mode", &Probe::mode)
        .Field("obj", &Probe::obj)
        .Field("target", &Probe::target)
        .Field("anyComp", &Probe::anyComp)
        .Field("ints", &Probe::ints)
        .Field("floats", &Probe::floats)
        .Field("bools", &Probe::bools)
        .Field("strings", &Probe::strings)
        .Field("points", &Probe::points)
        .Field("colors", &Probe::colors)
        .Field("modes", &Probe::modes)
        .Field("objs", &Probe::objs)
        .Field("targets", &Probe::targets)
        .Field("onVoid", &Probe::onVoid)
        .Field("onBool", &Probe::onBool)
        .Field("onInt", &Probe::onInt)
        .Field("onFloat", &Probe::onFloat)
        .Field("onTransform", &Probe::onTransform)
        .Field("onObject", &Probe::onObject)
        .Field("onPair", &Probe::onPair)
        .Method<&Probe::Ping>("Ping")
        .Method<&Probe::SetFlag>("SetFlag")
        .Method<&Probe::SetCount>("SetCount")
        .Method<&Probe::SetScale>("SetScale")
        .Method<&Probe::SetText>("SetText")
        .Method<&Probe::SetMode>("SetMode")
        .Method<&Probe::PutInt>("Put")
        .Method<&Probe::PutFloat>("Put")
        .Method<&Probe::PutText>("Put")
        .Method<&Probe::Take>("Take")
        .Method<&Probe::Move>("Move")
        .Method<&Probe::Aim>("Aim");
    eng::TypeBuilder<ProbeChild>("ProbeChild")
        .Base<Probe>()
        .Field("extra", &ProbeChild::extra)
        .Field("path", &ProbeChild::path)
        .Method<&ProbeChild::Bump>("Bump");
    // Its pure virtual method means that no instance can be made, yet an asset can still ask for
    // it by name.
    eng::TypeBuilder<ProbeAbstract>("ProbeAbstract");

    // Must follow the registrations, as Find's result is used unchecked. An operation added to
    // these types later would not be in the set.
    auto& reg = eng::TypeRegistry::Get();
    for (const char* name : {"ProbeTarget", "Probe", "ProbeChild", "Component"})
        for (auto& m : reg.Find(name)->methods) allowed().insert(&m);
    for (auto& m : reg.GameObjectType().methods) allowed().insert(&m);
}

}  // namespace fuzzh
