/*
 * Picks which screen dimension the canvas scaler matches and reports the canvas's size.
 * SetCanvasScaler looks both components up again at each call, so the width and height are 0 until
 * it has run.
 */
#include "foundation/UICanvasScaler.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void UICanvasScaler::SetCanvasScaler() {
    canvasScaler = gameObject()->GetComponent<eng::CanvasScaler>();
    canvasRectTransform = gameObject()->GetComponent<eng::RectTransform>();
    eng::CanvasScaler* s = canvasScaler.get();
    if (!s) return;
    eng::Vec2 screen = eng::UIScreenSize();
    // By the rule in the header, 1080 by 2400 gives 2.22, not below 1.778, so the width is
    // matched. The current match value is passed in for the square case.
    s->SetMatchWidthOrHeight(eng::CanvasScaler::MatchForScreen(int(screen.x), int(screen.y), s->matchWidthOrHeight, ScreenMiddleRate));
}

float UICanvasScaler::CanvasWidth() const {
    eng::RectTransform* r = canvasRectTransform.get();
    return r ? r->width() : 0;
}

float UICanvasScaler::CanvasHeight() const {
    eng::RectTransform* r = canvasRectTransform.get();
    return r ? r->height() : 0;
}

TARVO_REGISTER(RegisterUICanvasScaler) {
    eng::TypeBuilder<UICanvasScaler>("UICanvasScaler")
        .Doc("Chooses whether the root canvas scales with the screen's width or height (16:9 rule).")
        .Field("ScreenMiddleRate", &UICanvasScaler::ScreenMiddleRate)
        .Method<&UICanvasScaler::SetCanvasScaler>("SetCanvasScaler");
}
