#pragma once
// On a full-screen background image: sizes it to cover the UI canvas (full height and overflowing
// sideways for wide pictures, else full width hanging from the top edge).
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class BackgroundFitter : public eng::Component {
public:
    eng::Ref<eng::RectTransform> m_painting;
    eng::Ref<eng::Image> m_image;
    eng::Ref<eng::RectTransform> m_uiCanvasRect;

    void Awake() override;
    void Start() override;
    // With a sprite name, the image shows it first; then the image is sized from its native size.
    void SetImageSize(const std::string& sprite = {});
};
