#pragma once
// On the UI root canvas: chooses, when it starts, whether the UI scales with the screen's width or
// height (the 16:9 rule: long screens match the short side's reference, wide ones the other).
#include "engine/core/Component.h"

namespace eng {
class CanvasScaler;
class RectTransform;
}  // namespace eng

class UICanvasScaler : public eng::Component {
public:
    eng::Ref<eng::CanvasScaler> canvasScaler;
    eng::Ref<eng::RectTransform> canvasRectTransform;
    float ScreenMiddleRate = 1.778f;

    void Start() override { SetCanvasScaler(); }
    void SetCanvasScaler();
    // Size of the canvas in canvas units.
    float CanvasWidth() const;
    float CanvasHeight() const;
};
