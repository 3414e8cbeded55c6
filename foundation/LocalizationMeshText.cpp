/*
 * Fills a world-space text mesh with the localized text of a key. Both components go through
 * Apply, which reads Localization and rescales the mesh; they differ only in the key they pass to
 * it.
 */
#include "foundation/LocalizationMeshText.h"

#include "channels/ChannelProfile.h"
#include "engine/reflect/Register.h"
#include "engine/render/TextMesh.h"
#include "foundation/Localization.h"
#include "foundation/Util.h"

void LocalizationMeshText::Apply(const std::string& textKey) {
    eng::TextMesh* mesh = gameObject()->GetComponent<eng::TextMesh>();
    textMesh = mesh;
    if (!mesh) return;
    Localization* loc = Localization::Instance();
    mesh->SetText(loc ? loc->GetString(textKey) : std::string());
    constexpr int kDefaultFontSize = 13;  // what a font size of 0 stands for
    // A size of 0 is replaced before the multiplication, which would leave it at 0: it becomes 13
    // and then 130. Both sizes are scaled from their present values, so a second Apply on the same
    // mesh would scale them again.
    mesh->SetFontSize((mesh->fontSize > 0 ? mesh->fontSize : kDefaultFontSize) * 10);
    mesh->SetCharacterSize(mesh->characterSize / 10);
}

void LocalizationMeshText::Start() { Apply(key); }

void LocalizationMeshTextKB::Start() {
    const std::string& variant = ChannelProfile::Current().meshTextVariant;
    // Any other variant uses the plain key.
    Apply(variant == "kb" ? kbKey : variant == "4399" ? game4399Key : key);
}

TARVO_REGISTER(RegisterLocalizationMeshText) {
    eng::TypeBuilder<LocalizationMeshText>("LocalizationMeshText")
        .Doc("Sets the world-space text mesh on its object to the text of `key` when it starts.")
        .Field("key", &LocalizationMeshText::key);
    eng::TypeBuilder<LocalizationMeshTextKB>("LocalizationMeshTextKB")
        .Base<LocalizationMeshText>()
        .Doc("A localized text mesh whose key depends on the channel (kbKey on HYKB, game4399Key on Game4399).")
        .Field("kbKey", &LocalizationMeshTextKB::kbKey)
        .Field("game4399Key", &LocalizationMeshTextKB::game4399Key);
}
