#pragma once
// Component-style tweens placed on (or added to) UI elements: colour, position and scale from `from`
// to `to`. They run in the component's Update while enabled; disabling one stops it where it is.
// A `Once` tween disables itself when it reaches its end and then invokes `onFinished`.
//
// They reach the element through small hooks: colour through the colour accessors that element types
// register (engine Text is registered; the UI toolkit adds its own), position through a registered
// position accessor or else the transform's local position, scale through the transform's local scale.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Binding.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class UITweenStyle : int { Once = 0, Loop = 1, PingPong = 2 };

class TweenFinishedEvent : public EventList<> {};

class UITweener : public Component {
public:
    float duration = 1;
    float delay = 0;  // seconds before the run starts, counted again after ResetToBeginning
    Ease ease = Ease::Linear;
    UITweenStyle style = UITweenStyle::Once;
    TweenFinishedEvent onFinished;  // may be replaced by assignment

    // Enables the component and runs towards `to` (PlayReverse: towards `from`) from the current point.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction, applied at once; the delay counts again.
    void ResetToBeginning();
    // Applies the value at a point of the run (0 = from, 1 = to), eased.
    void Sample(float factor);
    float factor() const { return float(factor_); }
    bool forward() const { return dir_ > 0; }

    void Update() override;

protected:
    // Writes the property for an eased progress (Back and Elastic may leave [0, 1]).
    virtual void Apply(float eased) = 0;

private:
    double factor_ = 0;
    double delayLeft_ = 0;
    int dir_ = 1;
    bool delayPending_ = true;
};

class TweenColor : public UITweener {
public:
    Color from = Color::White();
    Color to = Color::White();

protected:
    void Apply(float eased) override;

private:
    Ref<Component> target_;
    int accessor_ = -1;
    bool warned_ = false;
};

class TweenPosition : public UITweener {
public:
    Vec3 from;
    Vec3 to;

protected:
    void Apply(float eased) override;

private:
    Ref<Component> target_;
    int accessor_ = -1;
    bool looked_ = false;
};

class TweenScale : public UITweener {
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

protected:
    void Apply(float eased) override;
};

// Accessors: the getter answers false for a component that is not of its kind.
using ColorGetter = std::function<bool(const Component*, Color&)>;
using ColorSetter = std::function<bool(Component*, const Color&)>;
using PositionGetter = std::function<bool(const Component*, Vec3&)>;
using PositionSetter = std::function<bool(Component*, const Vec3&)>;
void RegisterColorAccessor(ColorGetter get, ColorSetter set);
void RegisterPositionAccessor(PositionGetter get, PositionSetter set);

// A public colour member of a component type: RegisterColorField(&Image::color).
template <class T>
void RegisterColorField(Color T::*field) {
    RegisterColorAccessor(
        [field](const Component* c, Color& out) {
            auto* t = dynamic_cast<const T*>(c);
            if (t) out = t->*field;
            return t != nullptr;
        },
        [field](Component* c, const Color& v) {
            auto* t = dynamic_cast<T*>(c);
            if (t) t->*field = v;
            return t != nullptr;
        });
}

// Colour of the first component of an object that has a registered colour; false when none has.
bool GetObjectColor(const GameObject* go, Color& out);
bool SetObjectColor(GameObject* go, const Color& c);

}  // namespace eng
