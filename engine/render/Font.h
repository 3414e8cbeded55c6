#pragma once
// Text: a rich-text parser, glyph rasterising with SDL2_ttf into shared atlas pages, and laid-out
// strings cached by (text, size, box, alignment) so that a label is rasterised once, not every frame.
// Glyphs come from the primary font (WenQuanYi Zen Hei: Chinese, Latin, kana, Hangul) and, for
// what it lacks, from the fallback font (DejaVu Sans).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

struct SDL_Surface;

namespace eng {

// A piece of text with one colour and size, as the rich-text tags left it.
struct RichRun {
    std::string text;
    Color color;
    bool hasColor = false;  // false: the label's own colour
    int size = 0;           // 0: the label's font size
    bool operator==(const RichRun& o) const {
        return text == o.text && hasColor == o.hasColor && size == o.size && (!hasColor || color == o.color);
    }
};

// Parses <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>, <b>, <i> and their closing tags.
// Tags nest; a tag that is malformed, unknown or closes nothing stays in the text as written.
void ParseRichText(std::string_view text, std::vector<RichRun>& out);
// Named colours of rich text ("red", "green", "blue", "white", "black", "yellow", "grey", ...).
bool RichColorByName(std::string_view name, Color& out);

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

struct TextSettings {
    int fontSize = 40;        // in font units
    float scale = 1;          // output pixels per font unit
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = false;        // break lines at the box width
    bool truncate = false;    // drop lines below the box
    float boxWidth = 0;       // pixels; 0 with no box: the anchor is a point
    float boxHeight = 0;
    bool bestFit = false;     // shrink (or grow) the font size so the text fits the box
    int minSize = 10, maxSize = 40;
    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    float x, y, w, h;  // pixels, from the box's top-left, y down
    uint64_t glyph;    // glyph key (font, pixel size, code point)
    Color color;
    bool ownColor;     // the colour of a tag; otherwise the label's
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    float width = 0, height = 0;  // pixels, of the text itself
    int fontSize = 0;             // font units used (after best fit)
    int lineCount = 0;
    int missingGlyphs = 0;        // code points no font provides
};

class Fonts {
public:
    // Laid-out text, cached. The result stays valid as long as it is held.
    static std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextSettings& s);
    // Which font draws a code point: 0 primary, 1 fallback, -1 none (or the fonts are missing).
    static int Coverage(uint32_t codePoint);
    // Atlas rectangle of a glyph, rasterising it on first use; false for a glyph with no pixels.
    static bool GlyphQuad(uint64_t glyph, uint32_t& page, QuadUV& uv);
    // Emits the glyph quads of a layout through `place` (box pixels → output pixels). With
    // `ownColors` false every glyph takes `color`, whatever its rich-text colour (an outline).
    template <class Place>
    static void Emit(RenderDevice& dev, const TextLayout& L, Color color, Place&& place, bool ownColors = true) {
        for (const LaidGlyph& g : L.glyphs) {
            uint32_t page;
            QuadUV uv;
            if (!GlyphQuad(g.glyph, page, uv)) continue;
            Vec2 p[4] = {place(Vec2{g.x, g.y}), place(Vec2{g.x + g.w, g.y}), place(Vec2{g.x + g.w, g.y + g.h}),
                         place(Vec2{g.x, g.y + g.h})};
            Color c = g.ownColor && ownColors ? Color{g.color.r, g.color.g, g.color.b, g.color.a * color.a} : color;
            dev.Quad({TexKey::Glyphs, page}, p, uv, c);
        }
    }

    static SDL_Surface* PageSurface(uint32_t page);
    static uint64_t PageVersion(uint32_t page);
    // Bumped when the atlas is emptied (it filled up); devices drop their page textures.
    static uint64_t atlasGeneration();
    // Called once per drawn frame: empties a full atlas before anything of the frame is drawn.
    static void BeginFrame();
    static size_t layoutCacheSize();
    static constexpr size_t kLayoutCacheLimit = 1024;
    static void ClearCaches();
    // Font files (defaults: the Debian packages fonts-wqy-zenhei and fonts-dejavu-core).
    static void SetFontFiles(std::string primary, std::string fallback);
};

}  // namespace eng
