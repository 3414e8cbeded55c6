#pragma once
// A UI label: font size, colour, alignment in its rect, line spacing, rich-text tags (<color=#RRGGBB>,
// <color=name>, <size=N>, <b>, <i>), line breaks, word wrapping at the rect width (CJK text breaks
// between characters), optional best fit. Laid out once per change, drawn from the glyph atlas.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // An outline around every glyph, drawn behind it (0: none); canvas units. It keeps a coloured word
    // readable on a background of similar brightness.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }
    void SetFontSize(int s) { fontSize = s; }
    // Size the text wants without wrapping, in canvas units.
    float preferredWidth();
    float preferredHeight();
    // Layout of the last draw (nullptr before the first).
    const TextLayout* lastLayout() const { return layout_.get(); }
    // Lays the text out for a rect state now (Draw does this when something changed).
    const TextLayout& Build(const RectState& s, float canvasScale);
    void Draw(const UIDrawContext& ctx, const RectState& s) override;

private:
    std::shared_ptr<const TextLayout> layout_;
    std::string laidText_;
    TextSettings laid_;
    float rasterScale_ = 1;
};

}  // namespace eng
