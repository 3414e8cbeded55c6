#pragma once
// A UI picture: a sprite (or a flat colour without one), drawn simple, 9-sliced by the sprite's
// borders, or filled (horizontal or vertical fill amount).
#include <string>

#include "engine/render/SpriteTarget.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct SpriteInfo;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical };

class Image : public Graphic, public ISpriteTarget {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
    void SetAnimatedSprite(const std::string& s) override { sprite = s; }
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    const SpriteInfo* spriteInfo();
    void Draw(const UIDrawContext& ctx, const RectState& s) override;

private:
    SpriteLookup lookup_;
};

}  // namespace eng
