#pragma once
// On the UI root canvas: makes the canvas scaler match the screen's width on "long" screens and its
// height on "wide" ones, so the reference layout always fits.
#include "engine/core/Component.h"
#include "engine/render/ScreenWatch.h"

namespace eng {
class CanvasScaler;
class RectTransform;
}

class UICanvasScaler : public eng::Component {
public:
    eng::Ref<eng::CanvasScaler> canvasScaler;
    eng::Ref<eng::RectTransform> canvasRectTransform;
    float ScreenMiddleRate = 1.778f;  // 16:9 separates long from wide screens

    void Start() override {
        screen_.Changed();
        SetCanvasScaler();
    }
    // A screen that changes size or turns is followed at once.
    void Update() override {
        if (screen_.Changed()) SetCanvasScaler();
    }
    // Portrait: height/width >= rate -> match width, else height. Landscape: width/height < rate ->
    // match width, else height. A square screen changes nothing.
    void SetCanvasScaler();
    float CanvasWidth() const;
    float CanvasHeight() const;

private:
    eng::ScreenWatch screen_;
};
