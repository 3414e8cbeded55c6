#pragma once
// Component types that exist only for the harness: a field of every kind and an operation for every
// argument kind, so that loading arbitrary assets reaches every codec and binding path.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Binding.h"

namespace fuzzh {

enum class ProbeMode { Off = 0, On = 1, Far = 7 };

class ProbeTarget : public eng::Component {
public:
    int hits = 0;
    std::string label;
    void Hit() { ++hits; }
    void Label(std::string s) { label = std::move(s); }
};

class Probe : public eng::Component {
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    eng::Vec2 v2;
    eng::Vec3 v3;
    eng::Color color;
    ProbeMode mode = ProbeMode::Off;
    eng::Ref<eng::GameObject> obj;
    eng::Ref<ProbeTarget> target;
    eng::Ref<eng::Component> anyComp;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    std::vector<eng::Vec2> points;
    std::vector<eng::Color> colors;
    std::vector<ProbeMode> modes;
    std::vector<eng::Ref<eng::GameObject>> objs;
    std::vector<eng::Ref<ProbeTarget>> targets;
    eng::EventList<> onVoid;
    eng::EventList<bool> onBool;
    eng::EventList<int> onInt;
    eng::EventList<float> onFloat;
    eng::EventList<eng::Transform*> onTransform;
    eng::EventList<eng::GameObject*> onObject;
    eng::EventList<eng::Transform*, eng::Transform*> onPair;

    // What the operations and hooks saw.
    int calls = 0;
    int hooks = 0;
    void Ping() { ++calls; }
    void SetFlag(bool v) { b = v, ++calls; }
    void SetCount(int v) { i = v, ++calls; }
    void SetScale(float v) { f = v, ++calls; }
    void SetText(std::string v) { s = std::move(v), ++calls; }
    void SetMode(ProbeMode m) { mode = m, ++calls; }
    void PutInt(int v) { i += v, ++calls; }
    void PutFloat(float v) { f += v, ++calls; }
    void PutText(std::string v) { s += v, ++calls; }
    void Take(eng::GameObject* g) { obj = g, ++calls; }
    void Move(eng::Transform* t) { calls += t ? 2 : 1; }
    void Aim(ProbeTarget* t) {
        target = t;
        if (t) t->Hit();
        ++calls;
    }
    // Fires every event once with a value of its kind.
    void FireAll();

    void Awake() override { ++hooks; }
    void OnEnable() override { ++hooks; }
    void Start() override { ++hooks; }
    void Update() override { ++hooks; }
    void OnDisable() override { ++hooks; }
    void OnDestroy() override { ++hooks; }
};

class ProbeChild : public Probe {
public:
    int extra = 0;
    std::vector<eng::Vec3> path;
    void Bump() { ++extra; }
};

class ProbeAbstract : public eng::Component {
public:
    virtual void Must() = 0;
};

// True for operations of the probe types and the built-in ones (SetActive, SetEnabled): the only ones
// the harness lets fire, as game operations would act on a world the harness does not set up.
bool IsProbeOperation(const void* methodInfo);

}  // namespace fuzzh
