#pragma once
// Something whose picture an animation sets (a SpriteRenderer, a UI Image).
#include <cstdint>
#include <string>

namespace eng {

struct SpriteInfo;

// The loaded sprite of a name, looked up again only when the name or the loaded set changes.
class SpriteLookup {
public:
    // nullptr for an empty name.
    const SpriteInfo* Get(const std::string& name);

private:
    std::string name_;
    const SpriteInfo* info_ = nullptr;
    uint64_t gen_ = 0;
};

class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual void SetAnimatedSprite(const std::string& sprite) = 0;
};

}  // namespace eng
