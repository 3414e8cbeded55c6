#pragma once
// Something whose picture an animation sets (a SpriteRenderer, a UI Image).
#include <string>

namespace eng {

class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual void SetAnimatedSprite(const std::string& sprite) = 0;
};

}  // namespace eng
