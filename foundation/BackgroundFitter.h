#pragma once
// Sizes a full-screen background image to cover the root canvas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
class RectTransform;
}

class BackgroundFitter : public eng::Component {
public:
    eng::Ref<eng::RectTransform> m_painting;
    eng::Ref<eng::Image> m_image;
    eng::Ref<eng::RectTransform> m_uiCanvasRect;

    void Awake() override;
    void Start() override;
    // Refits when the canvas has changed size (the screen was resized or turned). Late, so that the
    // canvas scaler has followed the screen first.
    void LateUpdate() override;
    // Gives the image `sprite` (when not empty), its native size a×b, then covers the c×d canvas:
    // landscape and relatively wider picture -> centred, full height; landscape otherwise -> hung from
    // the top centre, full width; portrait or square -> centred, full width.
    void SetImageSize(const std::string& sprite);

private:
    // Finds the canvas and the image once; called by Start and by SetImageSize, whichever comes first.
    void Bind();
    eng::Vec2 fittedCanvas_;  // the canvas size of the last fit
};
