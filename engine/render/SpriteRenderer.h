#pragma once
// Draws one sprite at its object's pose: tint, flips, sorting layer and order.
#include <string>

#include "engine/render/Renderable.h"
#include "engine/render/SpriteTarget.h"

namespace eng {

class SpriteRenderer : public Renderable, public ISpriteTarget {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    void SetColor(Color c) { color = c; }
    void SetFlipX(bool f) { flipX = f; }
    void SetFlipY(bool f) { flipY = f; }
    // The sprite now shown (loaded on first use; nullptr without a name).
    const SpriteInfo* spriteInfo();
    // World-space size of the sprite (scale included).
    Vec2 worldSize();

    void Emit(const WorldView& view, std::vector<WorldQuad>& out) override;
    void SetAnimatedSprite(const std::string& s) override { sprite = s; }

private:
    SpriteLookup lookup_;
};

}  // namespace eng
