#pragma once
// Text placed in the world, sorted among sprites. Its line height is fontSize × characterSize ÷ 10
// world units (so fontSize 60 with characterSize 0.1 and fontSize 6 with characterSize 1 match).
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderable.h"

namespace eng {

enum class TextAlignment : uint8_t { Left, Center, Right };

class TextMesh : public Renderable {
public:
    std::string text;
    int fontSize = 0;  // 0: 13
    float characterSize = 1;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1;
    bool richText = true;

    void SetText(std::string t) { text = std::move(t); }
    void SetFontSize(int s) { fontSize = s; }
    void SetCharacterSize(float s) { characterSize = s; }
    // Size of the text block in world units (at the last drawn scale).
    Vec2 worldSize() const { return lastSize_; }
    void Emit(const WorldView& view, std::vector<WorldQuad>& out) override;

private:
    std::shared_ptr<const TextLayout> layout_;
    std::string laidText_;
    TextSettings laidSettings_;
    Vec2 lastSize_;
};

}  // namespace eng
