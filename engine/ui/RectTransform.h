#pragma once
// UI rectangles. A rect is placed inside its parent's rect by anchors (fractions of the parent), a
// pivot (fraction of itself), an anchored position (the pivot's offset from the anchor point; it is the
// transform's local x/y, so local-position tweens move it) and a size delta (its size beyond the anchor
// span). The transform's local scale and z rotation apply around the pivot. Sibling order is draw order.
// Canvas units have y up; screen pixels have the origin at the top left, y down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine.h"

namespace eng {

class Canvas;

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;  // local units, relative to the pivot
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// A computed placement: local units (origin at the pivot, y up) → screen pixels.
struct RectState {
    Affine2 toScreen;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    UIRect rect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }
    // Output pixels per local unit (geometric mean of the two axes).
    float pixelScale() const;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const { return transform()->localPosition().xy(); }
    void SetAnchoredPosition(Vec2 p);
    Vec2 GetAnchoredPosition() const { return anchoredPosition(); }
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetPivot(Vec2 p) { pivot = p; }
    // Sets the size along an axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rect in local units (relative to the pivot), from the parent's current size.
    UIRect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Screen-space corners: bottom-left, top-left, top-right, bottom-right (pixels, y down).
    void GetScreenCorners(Vec2 out[4]) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Screen point → local units (relative to the pivot); false when the rect is degenerate.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    // The root canvas above (or on) this object.
    Canvas* canvas() const;
};

// Computes the placement of any object under a canvas (objects without a RectTransform stretch over
// their parent). False when no canvas is above the object.
bool ComputeRectState(const GameObject* go, RectState& out);
// Placement of a child inside a computed parent (rt may be null).
RectState ChildRectState(const RectState& parent, const GameObject* child, const RectTransform* rt);

}  // namespace eng
