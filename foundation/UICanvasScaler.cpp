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
    s->matchWidthOrHeight = eng::CanvasScaler::MatchForScreen(int(screen.x), int(screen.y), s->matchWidthOrHeight, ScreenMiddleRate);
}

float UICanvasScaler::CanvasWidth() const {
    if (const eng::RectTransform* r = canvasRectTransform.get()) return r->width();
    const auto* c = gameObject()->GetComponent<eng::Canvas>();
    return c ? c->size().x : 0;
}

float UICanvasScaler::CanvasHeight() const {
    if (const eng::RectTransform* r = canvasRectTransform.get()) return r->height();
    const auto* c = gameObject()->GetComponent<eng::Canvas>();
    return c ? c->size().y : 0;
}

TARVO_REGISTER(RegisterUICanvasScaler) {
    eng::TypeBuilder<UICanvasScaler>("UICanvasScaler")
        .Doc("Root canvas: matches the reference width or height by the screen's aspect ratio.")
        .Field("ScreenMiddleRate", &UICanvasScaler::ScreenMiddleRate)
        .Method<&UICanvasScaler::SetCanvasScaler>("SetCanvasScaler");
}
