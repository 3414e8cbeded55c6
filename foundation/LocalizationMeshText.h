#pragma once
// Localized world-space texts. The components reach the text mesh through MeshTextAccess, which the
// renderer's text mesh fills in; an object without a text mesh is left alone.
#include <string>

#include "engine/core/Component.h"

struct MeshTextAccess {
    // The text mesh on an object, or nullptr.
    eng::Component* (*find)(const eng::GameObject*) = nullptr;
    void (*setText)(eng::Component*, const std::string&) = nullptr;
    int (*fontSize)(const eng::Component*) = nullptr;
    void (*setFontSize)(eng::Component*, int) = nullptr;
    float (*characterSize)(const eng::Component*) = nullptr;
    void (*setCharacterSize)(eng::Component*, float) = nullptr;

    static MeshTextAccess& Get();
    bool complete() const { return find && setText && fontSize && setFontSize && characterSize && setCharacterSize; }
};

// Sets the text mesh on its object to the text of `key` when it starts, with ten times the font size
// and a tenth of the character size (same size, sharper glyphs). Set once: a later language change
// does not refresh it.
class LocalizationMeshText : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::Component> textMesh;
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
