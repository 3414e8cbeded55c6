#pragma once
// A drop shadow for a UI image: a copy of the image in `shadowColor`, drawn just behind it at
// `offset`, that follows the image's position, rotation and scale every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
}

class UGuiImageShadow : public eng::Component {
public:
    eng::Vec3 offset{3, 3, 0};
    eng::Color shadowColor{0, 0, 0, 0.3f};
    eng::Ref<eng::Image> curImage;     // the image on this object
    eng::Ref<eng::Image> shadowImage;  // the created shadow

    void Start() override;
    void LateUpdate() override { UpdateShadow(); }
    void OnDestroy() override;
    void InitShadow();
    void UpdateShadow();
};
