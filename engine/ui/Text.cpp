/*
 * Turns a label's string and settings into a glyph layout and emits it to the render device
 * through the rect's screen transform. Draw asks Build for the layout, and Build lays the text out
 * again only when the string or a setting differs from the copies kept from the last time. Layout
 * positions are in raster pixels, so Draw must use the rasterScale_ stored by that same Build call
 * to get back to canvas units. The preferred sizes come from separate layouts and leave this cache
 * alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
// Rasterising scale for a label drawn at `pixelScale` on a canvas of `canvasScale`: scaled labels step
// in quarter octaves (between a quarter and four times), so a scale animation lays out a few sizes only.
float RasterScale(float pixelScale, float canvasScale) {
    if (canvasScale <= 0) canvasScale = 1;
    float extra = pixelScale / canvasScale;
    // Within one percent counts as unscaled, so rounding noise in the transform does not move the
    // label off the canvas's own scale.
    if (extra > 0.99f && extra < 1.01f) return canvasScale;
    // The floor of 1e-3 keeps log2 finite when extra is zero. For pixelScale 3 on a canvas of 2,
    // extra is 1.5, log2 gives 0.585, the nearest quarter is 0.5, and the result is 2 * 1.414 =
    // 2.83.
    float q = std::round(std::log2(std::max(extra, 1e-3f)) * 4) / 4;
    return canvasScale * std::exp2(std::clamp(q, -2.0f, 2.0f));
}
}  // namespace

// The returned reference points into layout_, so a later Build that lays out again may invalidate
// it.
const TextLayout& Text::Build(const RectState& s, float canvasScale) {
    float rs = RasterScale(s.pixelScale(), canvasScale);
    UIRect r = s.rect();
    TextSettings t;
    t.fontSize = fontSize;
    t.scale = rs;
    t.lineSpacing = lineSpacing;
    t.anchor = alignment;
    t.richText = supportRichText;
    t.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    t.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    // The box is given in raster pixels like the glyphs, and a rect of negative size counts as
    // empty.
    t.boxWidth = std::max(0.0f, r.width * rs);
    t.boxHeight = std::max(0.0f, r.height * rs);
    t.bestFit = resizeTextForBestFit;
    t.minSize = resizeTextMinSize;
    t.maxSize = resizeTextMaxSize;
    // The fields are public and the setters raise no flag, so a change is found by comparing with
    // the last inputs.
    if (!layout_ || laidText_ != text || !(laid_ == t)) {
        layout_ = Fonts::Layout(text, t);
        laidText_ = text;
        laid_ = t;
    }
    rasterScale_ = rs;
    return *layout_;
}

void Text::Draw(const UIDrawContext& ctx, const RectState& s) {
    // Nothing visible means no Build either, so lastLayout() keeps what it had.
    if (text.empty() || s.pixelScale() <= 0) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const TextLayout& L = Build(s, ctx.canvasScale);
    UIRect r = s.rect();
    float inv = 1.0f / rasterScale_;
    // The layout starts at the rect's top left with y growing downwards, while the rect's y grows
    // upwards, hence the minus on p.y below. At a raster scale of 2, a point 30 pixels down lies
    // 15 units under the top.
    float left = r.x, top = r.y + r.height;
    const Affine2& m = s.toScreen;
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Eight copies around the glyphs, in the outline's colour.
        Color oc{outlineColor.r, outlineColor.g, outlineColor.b, Clamp01(outlineColor.a) * c.a};
        // About 1/sqrt(2), so the diagonal copies sit as far from the glyph as the straight ones.
        constexpr float kDiag = 0.7071f;
        const Vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}};
        for (Vec2 d : dirs) {
            Vec2 o = d * outlineWidth;
            Fonts::Emit(*ctx.device, L, oc, [&](Vec2 p) { return m.Apply({left + o.x + p.x * inv, top + o.y - p.y * inv}); }, false);
        }
    }
    Fonts::Emit(*ctx.device, L, c, [&](Vec2 p) { return m.Apply({left + p.x * inv, top - p.y * inv}); });
}

// Only these three settings are passed on. Wrapping, box and best fit stay at the TextSettings
// defaults, so changing them on the label does not alter the result.
float Text::preferredWidth() {
    TextSettings t;
    t.fontSize = fontSize;
    t.lineSpacing = lineSpacing;
    t.richText = supportRichText;
    return Fonts::Layout(text, t)->width;
}

float Text::preferredHeight() {
    TextSettings t;
    t.fontSize = fontSize;
    t.lineSpacing = lineSpacing;
    t.richText = supportRichText;
    return Fonts::Layout(text, t)->height;
}

TARVO_REGISTER(RegisterText) {
    // The numbers must follow the order of the enumerators in Text.h.
    RegisterEnum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    RegisterEnum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
    TypeBuilder<Text>("Text")
        .Base<Graphic>()
        .Doc("A UI text label with rich-text tags, wrapping and alignment.")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Method<&Text::SetText>("SetText")
        .Method<&Text::SetFontSize>("SetFontSize");
}

}  // namespace eng
