/*
 * Advances a linear progress factor by frame time, eases it and hands the result to Apply, where
 * each tween interpolates and writes its value. Colours and positions go through per-type lists of
 * getter and setter pairs; the lists only grow, so the index a tween caches stays valid. Play sets
 * the direction and enables the component without moving the factor, so a finished Once tween has
 * to be reset to run its full length again. ResetToBeginning reads the direction, so choose that
 * first.
 */
#include "engine/tween/UITween.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// Absorbs rounding in summed steps: ten steps of 0.1 add up to just under 1 in doubles, and that
// must still count as the end.
constexpr double kEps = 1e-6;

// The getter doubles as the kind test: FindAccessor calls it with a throwaway value and looks only
// at the bool.
template <class V>
struct Accessor {
    std::function<bool(const Component*, V&)> get;
    std::function<bool(Component*, const V&)> set;
};

template <class V>
std::vector<Accessor<V>>& Accessors() {
    // Built on first use, so registration works whatever order other static objects are
    // initialised in.
    static std::vector<Accessor<V>> list;
    return list;
}

// First (component, accessor) pair of an object that answers; -1 when none does.
template <class V>
int FindAccessor(const GameObject* go, Component*& comp) {
    auto& list = Accessors<V>();
    V probe{};
    // Components form the outer loop, so the object's component order decides before registration
    // order does. `comp` is left untouched when nothing answers.
    for (auto& c : go->components())
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get(c.get(), probe)) {
                comp = c.get();
                return int(i);
            }
    return -1;
}

template <class V>
bool WriteThrough(GameObject* go, Ref<Component>& cached, int& idx, const V& v) {
    Component* c = cached.get();
    // A live cached component skips the search. After a failed search idx stays -1, so the next
    // write searches again and picks up a component added meanwhile.
    if (!c || idx < 0) {
        c = nullptr;
        idx = FindAccessor<V>(go, c);
        cached = c;
        if (idx < 0) return false;
    }
    return Accessors<V>()[idx].set(c, v);
}

// t is not clamped, so an overshooting ease goes past the end: 0.2 to 0.8 at t = 1.1 gives 0.86.
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void RegisterColorAccessor(ColorGetter get, ColorSetter set) { Accessors<Color>().push_back({std::move(get), std::move(set)}); }

void RegisterPositionAccessor(PositionGetter get, PositionSetter set) {
    Accessors<Vec3>().push_back({std::move(get), std::move(set)});
}

// Nothing is cached here: each call searches the object again. A null object gives false.
bool GetObjectColor(const GameObject* go, Color& out) {
    Component* c = nullptr;
    int i = go ? FindAccessor<Color>(go, c) : -1;
    return i >= 0 && Accessors<Color>()[i].get(c, out);
}

bool SetObjectColor(GameObject* go, const Color& v) {
    Component* c = nullptr;
    int i = go ? FindAccessor<Color>(go, c) : -1;
    return i >= 0 && Accessors<Color>()[i].set(c, v);
}

// ---------------------------------------------------------------- UITweener

void UITweener::Play(bool forward) {
    dir_ = forward ? 1 : -1;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    // Forward restarts at 0, reverse at 1. The start value shows at once, even while the delay is
    // still to be counted.
    factor_ = dir_ > 0 ? 0 : 1;
    delayPending_ = true;
    Sample(float(factor_));
}

// Easing shapes only the applied value. factor_ stays linear and is not moved by a call from
// outside, so the next Update carries on from its own point.
void UITweener::Sample(float factor) { Apply(EaseValue(ease, factor)); }

void UITweener::Update() {
    double dt = Time::deltaTime();
    // The delay is read at the first Update after a reset, so a `delay` set between the two still
    // counts.
    if (delayPending_) {
        delayPending_ = false;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kEps) return;
        // Time beyond the delay goes into the run: with 0.010 s left and a 0.016 s frame, the
        // tween advances by 0.006 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // A duration of zero or less jumps to the end of the current direction and avoids the
    // division.
    if (duration <= 0) {
        factor_ = dir_ > 0 ? 1 : 0;
    } else {
        factor_ += dir_ * dt / duration;
    }
    switch (style) {
        case UITweenStyle::Once:
            if ((dir_ > 0 && factor_ >= 1 - kEps) || (dir_ < 0 && factor_ <= kEps)) {
                // Snaps to the exact end, so the last sample carries no rounding or frame
                // overshoot.
                factor_ = dir_ > 0 ? 1 : 0;
                Sample(float(factor_));
                // Disabled before the listeners run, so a listener that calls Play leaves the
                // tween enabled. The return keeps the code below from sampling over what the
                // listener did.
                SetEnabled(false);
                onFinished.Invoke();
                return;
            }
            break;
        case UITweenStyle::Loop:
            // Subtracting the floor wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
            // Exactly 1 is kept.
            if (factor_ > 1) factor_ -= std::floor(factor_);
            else if (factor_ < 0) factor_ -= std::floor(factor_);
            break;
        case UITweenStyle::PingPong:
            // With no duration the value sits at one end and the direction flips, so it alternates
            // between the ends on successive updates.
            if (duration <= 0) {
                dir_ = -dir_;
                break;
            }
            // Reflects at the ends, turning round each time: 1.3 becomes 0.7 with one turn, 2.5
            // becomes -0.5 and then 0.5 with two. The bound keeps a huge step from looping long;
            // the clamp below settles what is left.
            for (int i = 0; i < 8 && (factor_ > 1 || factor_ < 0); ++i) {
                factor_ = factor_ > 1 ? 2 - factor_ : -factor_;
                dir_ = -dir_;
            }
            factor_ = factor_ < 0 ? 0 : (factor_ > 1 ? 1 : factor_);
            break;
    }
    Sample(float(factor_));
}

// ---------------------------------------------------------------- the three properties

void TweenColor::Apply(float eased) {
    // accessor_ tells a missing colour component apart from a setter that refused the value; only
    // the first is logged, once per tween.
    if (!WriteThrough<Color>(gameObject(), target_, accessor_, LerpColor(from, to, eased)) && accessor_ < 0 && !warned_) {
        warned_ = true;
        Log::Error("TweenColor: " + gameObject()->Path() + " has no component with a colour");
    }
}

void TweenPosition::Apply(float eased) {
    Vec3 p = from + (to - from) * eased;
    // Unlike the colour tween, a search that found nothing is remembered and not repeated. Only a
    // found component that has since gone triggers a new one.
    if (!looked_ || (accessor_ >= 0 && !target_)) {
        // Elements with a registered position (anchored UI rectangles) take precedence over the transform.
        looked_ = true;
        Component* c = nullptr;
        accessor_ = FindAccessor<Vec3>(gameObject(), c);
        target_ = c;
    }
    if (accessor_ >= 0 && target_ && Accessors<Vec3>()[accessor_].set(target_.get(), p)) return;
    transform()->SetLocalPosition(p);
}

void TweenScale::Apply(float eased) { transform()->SetLocalScale(from + (to - from) * eased); }

TARVO_REGISTER(RegisterUITweens) {
    RegisterEnum<UITweenStyle>("UITweenStyle", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});
    TypeBuilder<UITweener>("UITweener")
        .Field("duration", &UITweener::duration)
        .Field("delay", &UITweener::delay)
        .Field("ease", &UITweener::ease)
        .Field("style", &UITweener::style)
        .Field("onFinished", &UITweener::onFinished)
        .Method<&UITweener::PlayForward>("PlayForward")
        .Method<&UITweener::PlayReverse>("PlayReverse")
        .Method<&UITweener::ResetToBeginning>("ResetToBeginning");
    TypeBuilder<TweenColor>("TweenColor").Base<UITweener>().Field("from", &TweenColor::from).Field("to", &TweenColor::to);
    TypeBuilder<TweenPosition>("TweenPosition").Base<UITweener>().Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
    TypeBuilder<TweenScale>("TweenScale").Base<UITweener>().Field("from", &TweenScale::from).Field("to", &TweenScale::to);
    RegisterColorField<Text>(&Text::color);
}

}  // namespace eng
