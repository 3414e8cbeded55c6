#pragma once
// Tiny components for looks and housekeeping: frame-by-frame animation of a sprite or a UI image,
// hide on start, toggle, and a drawing order for a mesh such as a 3D text.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Image;
class Renderable;
class SpriteRenderer;
}  // namespace eng

// Shows `sprites` on its own sprite renderer one after another, `rate` seconds each, for ever.
class SpriteAnimation : public eng::Component {
public:
    std::vector<std::string> sprites;
    float rate = 0.5f;
    int curIndex = 0;

    void Start() override;
    void SetImageAnimation();

private:
    eng::Ref<eng::SpriteRenderer> sr;
};

// The same on its own UI image, sized to each frame.
class ImageAnimation : public eng::Component {
public:
    std::vector<std::string> sprites;
    float rate = 0.5f;
    int curIndex = 0;

    void Start() override;
    void SetImageAnimation();

private:
    eng::Ref<eng::Image> curImage;
};

class HideOnStart : public eng::Component {
public:
    void Start() override { gameObject()->SetActive(false); }
};

class ObjectNotOperate : public eng::Component {
public:
    void NotOperate() { gameObject()->SetActive(!gameObject()->activeSelf()); }
};

// Gives its own mesh (text mesh, sprite) the sorting order `sortingOrder` when it starts.
class MeshRendererLayer : public eng::Component {
public:
    int sortingOrder = 0;

    void Start() override;

private:
    eng::Ref<eng::Renderable> m_meshRenderer;
};
