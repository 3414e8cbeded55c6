#pragma once
// A scroll view: dragging (touch or mouse) moves the content's anchored position — the scroll
// position — horizontally and/or vertically, clamped so the content covers the viewport.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class MovementType : uint8_t { Unrestricted, Clamped };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll rect's own rect
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 60;     // content units per wheel notch
    // Optional handle of a vertical bar that shows which part of the content is in view: its anchors
    // span that part of the bar (its parent). The bar hides while all of the content fits.
    Ref<RectTransform> verticalHandle;

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    // A wheel notch up shows what is above (or, scrolling sideways only, what is to the left).
    void OnScroll(const PointerEventData&) override;
    void LateUpdate() override;

    // Moves the content back inside (Clamped); returns the correction applied.
    Vec2 Clamp();
    // 0 bottom .. 1 top / 0 left .. 1 right.
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

private:
    RectTransform* View() const;
    // Content bounds in viewport-local units, and the viewport's.
    bool Bounds(Vec2& cmin, Vec2& cmax, Vec2& vmin, Vec2& vmax) const;
    // 0 at the content's start, 1 at its end, along x (axis 0) or y (axis 1).
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float v);
    void UpdateHandle();
    Vec2 velocity_;
    bool dragging_ = false;
};

}  // namespace eng
