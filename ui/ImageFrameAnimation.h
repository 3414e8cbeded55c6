#pragma once
// Plays a list of sprites on an image, one every `rate` seconds, round and round until hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Image;
}

class ImageFrameAnimation : public eng::Component {
public:
    eng::Ref<eng::Image> imageUI;
    std::vector<std::string> spriteList;
    int tempIndex = 0;
    float rate = 0.04f;

    void Show();
    // Shows the frame at tempIndex (from the first again after the last) and schedules the next.
    void SpriteFrameAni();
    void Hide();
};
