#pragma once
// Base of drawn UI elements (images, labels): a colour, whether pointers can hit it, and the tint a
// button lays over it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace eng {

struct UIDrawContext {
    RenderDevice* device = nullptr;
    float alpha = 1;        // canvas groups above
    float canvasScale = 1;  // pixels per canvas unit
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; buttons set it for their states (not saved).
    Color tint = Color::White();

    void OnEnable() override;
    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    RectTransform* rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }
    // The colour it is drawn with (alpha clamped when drawing).
    Color DrawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, Clamp01(color.a) * tint.a * groupAlpha};
    }
    virtual void Draw(const UIDrawContext& ctx, const RectState& s) = 0;
};

// A quad of local rect coordinates (x0,y0 bottom-left .. x1,y1 top-right) placed by `toScreen`.
void DrawLocalQuad(RenderDevice& dev, TexKey tex, const Affine2& toScreen, float x0, float y0, float x1, float y1, QuadUV uv,
                   Color c);

}  // namespace eng
