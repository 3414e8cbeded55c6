/*
 * Scrolls a content rect under a viewport by drag, wheel, inertia or a normalized position. Bounds
 * measures both rects in the view's local units, and clamping, the scroll handle and the
 * normalized position all work from its result. The pointer handlers and LateUpdate share
 * dragging_ and velocity_: a drag builds up the velocity, and after its end LateUpdate lets the
 * content glide, clamps it and updates the handle.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Layout.h"

namespace eng {

RectTransform* ScrollRect::View() const {
    // Without a separate viewport the scroll view's own rect serves as the view.
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Vec2& cmin, Vec2& cmax, Vec2& vmin, Vec2& vmax) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    // When this or a later check fails the four outputs are not set, so callers must stop on
    // false.
    if (!c || !v) return false;
    // Content that sizes itself to its children is measured as it is now, not as it was last laid out.
    if (auto* grid = c->gameObject()->GetComponent<GridLayoutGroup>()) grid->FitHeight();
    RectState cs, vs;
    if (!ComputeRectState(c->gameObject(), cs) || !ComputeRectState(v->gameObject(), vs)) return false;
    if (vs.toScreen.Determinant() == 0) return false;
    // Goes from content units to the screen and back into view units, so both rects can be
    // compared whatever the canvas scale.
    Affine2 toView = vs.toScreen.Inverse() * cs.toScreen;
    UIRect cr = cs.rect(), vr = vs.rect();
    // Content may be rotated or mirrored relative to the view, so the bounds are taken around all
    // four corners.
    Vec2 p[4] = {toView.Apply(cr.min()), toView.Apply(cr.max()), toView.Apply({cr.x, cr.y + cr.height}), toView.Apply({cr.x + cr.width, cr.y})};
    cmin = cmax = p[0];
    for (auto& q : p) {
        cmin = {std::min(cmin.x, q.x), std::min(cmin.y, q.y)};
        cmax = {std::max(cmax.x, q.x), std::max(cmax.y, q.y)};
    }
    vmin = vr.min();
    vmax = vr.max();
    return true;
}

// Offset that brings content [mn, mx] back over the view [vmn, vmx] along one axis.
static float AxisOffset(float mn, float mx, float vmn, float vmx, float pivot) {
    float size = mx - mn, view = vmx - vmn;
    // Content smaller than the view is widened to the view's size around its pivot, which leaves
    // it one resting place. With size 60, view 100 and pivot 1, all 40 extra units go below, so
    // its upper edge lines up with the view's.
    if (size < view) {
        float extra = view - size;
        mn -= extra * pivot;
        mx += extra * (1 - pivot);
    }
    // Content from 20 to 320 over a view from 0 to 100 leaves a gap at the low end and yields -20.
    // The tolerance keeps rounding noise from counting as a correction, which would stop the glide
    // in Clamp.
    if (mn > vmn + 1e-4f) return vmn - mn;
    if (mx < vmx - 1e-4f) return vmx - mx;
    return 0;
}

Vec2 ScrollRect::Clamp() {
    if (movementType != MovementType::Clamped) return {};
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return {};
    RectTransform* c = content.get();
    Vec2 off{horizontal ? AxisOffset(cmin.x, cmax.x, vmin.x, vmax.x, c->pivot.x) : 0.0f,
             vertical ? AxisOffset(cmin.y, cmax.y, vmin.y, vmax.y, c->pivot.y) : 0.0f};
    if (off.x != 0 || off.y != 0) {
        // View-local units equal the content's parent units when neither is scaled or rotated in between.
        c->SetAnchoredPosition(c->anchoredPosition() + off);
        // An axis that hit its limit loses its speed, so inertia does not keep pushing at the
        // edge; the other axis glides on.
        if (off.x != 0) velocity_.x = 0;
        if (off.y != 0) velocity_.y = 0;
    }
    return off;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    // Grabbing the content stops a glide still running from an earlier drag.
    velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    RectState vs;
    if (!ComputeRectState(v->gameObject(), vs) || vs.toScreen.Determinant() == 0) return;
    // The delta is a movement, not a point, so it is mapped without the translation.
    Vec2 d = vs.toScreen.Inverse().ApplyVector(e.delta);  // screen pixels → view units (y up)
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->SetAnchoredPosition(c->anchoredPosition() + d);
    // The lower limit keeps the division below finite on very short frames.
    float dt = World::Exists() ? std::max(1e-3f, W().deltaTime()) : 1.0f / 30;
    // Averages the old velocity with the new speed to smooth out jerky input: from rest, 10 units
    // in 0.02 s is a speed of 500, of which half, 250, is taken.
    velocity_ = velocity_ * 0.5f + d * (0.5f / dt);
    // Clamping comes last so that it can also clear the velocity just computed for an axis at its
    // limit.
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || e.wheel == 0) return;
    float d = e.wheel * scrollSensitivity;
    velocity_ = {};
    // Wheel up moves the content down to show what lies above. With both axes enabled the wheel
    // scrolls vertically.
    if (vertical) c->SetAnchoredPosition(c->anchoredPosition() + Vec2{0, -d});
    else if (horizontal) c->SetAnchoredPosition(c->anchoredPosition() + Vec2{d, 0});
    Clamp();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    if (!dragging_ && inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        float dt = W().deltaTime();
        c->SetAnchoredPosition(c->anchoredPosition() + velocity_ * dt);
        // Raising the rate to the power of dt makes the slowdown independent of the frame rate: a
        // rate of 0.1 leaves a tenth of the speed after one second, in 30 steps or 60.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // The decay by itself only approaches zero, so a glide below 1 unit per second is ended
        // here.
        if (velocity_.Magnitude() < 1) velocity_ = {};
    }
    // Runs even without movement, because the content or the view may have changed size since the
    // last frame.
    Clamp();
    UpdateHandle();
}

void ScrollRect::UpdateHandle() {
    RectTransform* h = verticalHandle.get();
    if (!h) return;
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return;
    float contentH = cmax.y - cmin.y, viewH = vmax.y - vmin.y;
    bool fits = contentH <= viewH + 0.5f;
    // The handle's parent is the bar, hidden while the content fits. Comparing activeSelf with
    // `fits` calls SetActive just when the state has to change.
    if (Transform* bar = h->transform()->parent(); bar && bar->gameObject()->activeSelf() == fits) bar->gameObject()->SetActive(!fits);
    if (fits) return;
    // A view of 200 over content of 800 gives a handle a quarter of the bar long; the minimum of
    // 0.1 keeps it visible over very long content.
    float size = std::clamp(viewH / contentH, 0.1f, 1.0f);
    // The handle travels over what its own size leaves free: size 0.25 at position 0.5 spans 0.375
    // to 0.625.
    float bottom = NormalizedPosition(1) * (1 - size);
    h->anchorMin = {0, bottom};
    h->anchorMax = {1, bottom + size};
}

namespace {
float Along(Vec2 v, int axis) { return axis ? v.y : v.x; }
}  // namespace

float ScrollRect::NormalizedPosition(int axis) const {
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return 0;
    float range = (Along(cmax, axis) - Along(cmin, axis)) - (Along(vmax, axis) - Along(vmin, axis));
    // Content that fits has no range to divide by, so the answer is just 0 or 1, depending on
    // whether its low edge lies above the view's.
    if (range <= 0) return Along(cmin, axis) > Along(vmin, axis) ? 1.0f : 0.0f;
    // 0 shows the low end (left or bottom), 1 the high end. With content 800 and view 200 the
    // range is 600, so a low edge 300 below the view's gives 0.5.
    return Clamp01((Along(vmin, axis) - Along(cmin, axis)) / range);
}

void ScrollRect::SetNormalizedPosition(int axis, float v) {
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return;
    float range = (Along(cmax, axis) - Along(cmin, axis)) - (Along(vmax, axis) - Along(vmin, axis));
    if (range <= 0) return;
    // Inverse of NormalizedPosition: the low edge belongs v * range below the view's, and the
    // shift is what is missing to get there. Content that fits was left in place above.
    float shift = Along(vmin, axis) - Clamp01(v) * range - Along(cmin, axis);
    content->SetAnchoredPosition(content->anchoredPosition() + (axis ? Vec2{0, shift} : Vec2{shift, 0}));
}

TARVO_REGISTER(RegisterScrollRect) {
    // Settings and references are registered below; the drag flag and the velocity are run-time
    // state and are not.
    RegisterEnum<MovementType>("MovementType", {{"Unrestricted", 0}, {"Clamped", 1}});
    TypeBuilder<ScrollRect>("ScrollRect")
        .Doc("Scroll view: drag moves the content's anchored position, clamped to the viewport.")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("verticalHandle", &ScrollRect::verticalHandle)
        .Method<&ScrollRect::SetVerticalNormalizedPosition>("SetVerticalNormalizedPosition")
        .Method<&ScrollRect::SetHorizontalNormalizedPosition>("SetHorizontalNormalizedPosition")
        .Method<&ScrollRect::StopMovement>("StopMovement");
}

}  // namespace eng
