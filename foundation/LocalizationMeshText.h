#pragma once
// Localized world-space texts (text meshes).
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

// Sets the text mesh on its object to the text of `key` when it starts, with ten times the font size
// and a tenth of the character size (same size, sharper glyphs). Set once: a later language change
// does not refresh it. An object without a text mesh is left alone.
class LocalizationMeshText : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::TextMesh> textMesh;
    void Start() override;

protected:
    void Apply(const std::string& textKey);
};

// Like LocalizationMeshText, the key chosen by channel: `kbKey` on HYKB, `game4399Key` on Game4399.
class LocalizationMeshTextKB : public LocalizationMeshText {
public:
    std::string kbKey;
    std::string game4399Key;
    void Start() override;
};
