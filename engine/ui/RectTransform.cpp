/*
 * Turns anchors, pivots, sizes and transforms into placements on the screen. ComputeRectState
 * climbs the parents to the root canvas, then applies ChildRectState level by level on the way
 * back down; the rect, corner and hit queries all rest on it. No placement is stored here, so each
 * query walks the parents again and sees changes made just before.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"

namespace eng {

// The determinant is the area scale, so axis scales of 2 and 8 give 4. It is negative when y flips
// between canvas and screen, hence the fabs.
float RectState::pixelScale() const { return std::sqrt(std::fabs(toScreen.Determinant())); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform()->localPosition();
    // The anchored position covers x and y alone; z is carried over.
    transform()->SetLocalPosition({p.x, p.y, l.z});
}

RectState ChildRectState(const RectState& parent, const GameObject* child, const RectTransform* rt) {
    const Transform* t = child->transform();
    // The parent's lower-left corner, measured from the parent's pivot, which is the origin of its
    // local units.
    Vec2 pmin{-parent.size.x * parent.pivot.x, -parent.size.y * parent.pivot.y};
    Vec2 aMin{0, 0}, aMax{1, 1}, sizeDelta{0, 0}, pivot{0.5f, 0.5f};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        sizeDelta = rt->sizeDelta;
        pivot = rt->pivot;
    }
    Vec2 lo{pmin.x + parent.size.x * aMin.x, pmin.y + parent.size.y * aMin.y};
    Vec2 hi{pmin.x + parent.size.x * aMax.x, pmin.y + parent.size.y * aMax.y};
    RectState s;
    // In a parent 400 wide, anchors 0.25 to 0.75 span 200, and a sizeDelta of -20 makes the rect
    // 180 wide.
    s.size = (hi - lo) + sizeDelta;
    s.pivot = pivot;
    // The point in the anchor span where the pivot lands when the local position is zero.
    Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    Vec3 lp = t->localPosition(), sc = t->localScale();
    float rot = t->localEulerAngles().z;
    // The child's origin is its pivot, so scale and rotation act around that point.
    s.toScreen = parent.toScreen * Affine2::TRS(ref + lp.xy(), rot, {sc.x, sc.y});
    return s;
}

bool ComputeRectState(const GameObject* go, RectState& out) {
    if (!go) return false;
    // The climb ends at a root canvas; a canvas that is not a root is placed like an ordinary
    // child.
    if (auto* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        out = c->rootState();
        return true;
    }
    const Transform* p = go->transform()->parent();
    if (!p) return false;
    RectState parent;
    // On failure `out` is left untouched, so callers must check the result before using it.
    if (!ComputeRectState(p->gameObject(), parent)) return false;
    out = ChildRectState(parent, go, go->GetComponent<RectTransform>());
    return true;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectState parent;
    Vec2 psize{0, 0};
    if (Transform* p = transform()->parent(); p && ComputeRectState(p->gameObject(), parent)) psize = parent.size;
    // Solves the size formula of ChildRectState for sizeDelta: size 300 in a parent of 400 with
    // anchors 0 to 1 gives -100. Without a computed parent, psize is zero and sizeDelta becomes
    // the size itself.
    if (axis == 0) sizeDelta.x = size - psize.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - psize.y * (anchorMax.y - anchorMin.y);
}

UIRect RectTransform::rect() const {
    RectState s;
    // Without a canvas there is no parent size to stretch over, so sizeDelta alone counts as the
    // size.
    if (!ComputeRectState(gameObject(), s)) return {-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
    return s.rect();
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    RectState s;
    if (!ComputeRectState(gameObject(), s)) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    UIRect r = s.rect();
    out[0] = s.toScreen.Apply({r.x, r.y});
    out[1] = s.toScreen.Apply({r.x, r.y + r.height});
    out[2] = s.toScreen.Apply({r.x + r.width, r.y + r.height});
    out[3] = s.toScreen.Apply({r.x + r.width, r.y});
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    RectState s;
    // A scale of zero flattens the rect and leaves no inverse to map back with; `local` is then
    // not written.
    if (!ComputeRectState(gameObject(), s) || s.toScreen.Determinant() == 0) return false;
    local = s.toScreen.Inverse().Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    RectState s;
    if (!ComputeRectState(gameObject(), s) || s.toScreen.Determinant() == 0) return false;
    // Testing in local units makes rotated and scaled rects hit by their true shape. Points on the
    // edges count as inside.
    Vec2 l = s.toScreen.Inverse().Apply(screen);
    UIRect r = s.rect();
    return l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Climbs to the very top and keeps overwriting `found`, so the outermost canvas wins over
    // nested ones.
    for (const GameObject* g = gameObject(); g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

TARVO_REGISTER(RegisterRectTransform) {
    TypeBuilder<RectTransform>("RectTransform")
        .Doc("UI rect: anchors, pivot, size delta; the anchored position is the object's local position.")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace eng
