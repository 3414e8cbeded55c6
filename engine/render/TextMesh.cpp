/*
 * Turns a text block into one screen-projected quad per glyph. Emit chooses a whole pixel size
 * from the view's zoom, asks Fonts for a layout at that size, and keeps it until the text or a
 * setting changes. It then scales the layout back to world units, shifts it to the anchor, rotates
 * it and projects it.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Register.h"

namespace eng {

void TextMesh::Emit(const WorldView& view, std::vector<WorldQuad>& out) {
    if (text.empty()) return;
    Vec3 pos;
    float rot;
    Vec2 scale;
    WorldPose(pos, rot, scale);
    int fs = fontSize > 0 ? fontSize : 13;
    float emWorld = fs * characterSize * 0.1f;
    float emPx = emWorld * view.pixelsPerUnit * std::fabs(scale.y);
    // Leaving here keeps lastSize_, so worldSize() still answers with the last drawn size.
    if (emPx < 1) return;
    // Rounding lets small zoom changes reuse the cached layout. With fontSize 0 (so 13),
    // characterSize 1, 100 pixels per unit and scale 1, emWorld is 1.3, px is 130 and s.scale is
    // 10.
    int px = std::clamp(int(std::lround(emPx)), 2, 512);
    TextSettings s;
    s.fontSize = fs;
    s.scale = float(px) / float(fs);
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    // The row comes from the anchor, the column from the alignment: LowerLeft (6) with Right (2)
    // gives 2 * 3 + 2 = 8, LowerRight.
    int row = int(anchor) / 3;
    s.anchor = TextAnchor(row * 3 + int(alignment));
    if (!layout_ || laidText_ != text || !(laidSettings_ == s)) {
        layout_ = Fonts::Layout(text, s);
        laidText_ = text;
        laidSettings_ = s;
    }
    const TextLayout& L = *layout_;
    // Dividing by the rounded px cancels the rounding and clamping, so the world size does not
    // jump with zoom.
    float k = emWorld / float(px);  // world units per layout pixel
    float fxAnchor = (int(anchor) % 3) * 0.5f, fxAlign = int(alignment) * 0.5f;
    // Moves the block from its alignment point to its anchor: width 100, a right anchor and Left
    // alignment give -100.
    float shift = (-L.width * fxAnchor + L.width * fxAlign);
    lastSize_ = {L.width * k * std::fabs(scale.x), L.height * k * std::fabs(scale.y)};
    float r = rot * kDeg2Rad, c = std::cos(r), sn = std::sin(r);
    WorldQuad q;
    SortKey(q);
    for (const LaidGlyph& g : L.glyphs) {
        uint32_t page;
        QuadUV uv;
        if (!Fonts::GlyphQuad(g.glyph, page, uv)) continue;
        float xs[2] = {g.x + shift, g.x + g.w + shift}, ys[2] = {g.y, g.y + g.h};
        Vec2 local[4] = {{xs[0], ys[0]}, {xs[1], ys[0]}, {xs[1], ys[1]}, {xs[0], ys[1]}};
        for (int i = 0; i < 4; ++i) {
            // Layout y grows downwards and world y upwards, hence the minus.
            float lx = local[i].x * k * scale.x, ly = -local[i].y * k * scale.y;
            q.p[i] = view.ToScreen({pos.x + c * lx - sn * ly, pos.y + sn * lx + c * ly, 0});
        }
        q.tex = {TexKey::Glyphs, page};
        q.uv = uv;
        // A glyph with its own colour still takes the mesh's alpha, so fading the mesh fades it
        // too.
        q.color = g.ownColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * color.a} : color;
        out.push_back(q);
    }
}

TARVO_REGISTER(RegisterTextMesh) {
    // Emit splits these values with / 3 and % 3, so they must stay row * 3 + column.
    RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                            {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                            {"LowerRight", 8}});
    RegisterEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    TypeBuilder<TextMesh>("TextMesh")
        .Base<Renderable>()
        .Doc("World-space text; line height fontSize × characterSize ÷ 10 units.")
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("richText", &TextMesh::richText)
        .Method<&TextMesh::SetText>("SetText")
        .Method<&TextMesh::SetFontSize>("SetFontSize")
        .Method<&TextMesh::SetCharacterSize>("SetCharacterSize");
}

}  // namespace eng
