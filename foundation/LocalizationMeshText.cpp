#include "foundation/LocalizationMeshText.h"

#include "engine/reflect/Register.h"
#include "foundation/Localization.h"
#include "foundation/Util.h"

MeshTextAccess& MeshTextAccess::Get() {
    static MeshTextAccess a;
    return a;
}

void LocalizationMeshText::Apply(const std::string& textKey) {
    const MeshTextAccess& a = MeshTextAccess::Get();
    eng::Component* mesh = a.complete() ? a.find(gameObject()) : nullptr;
    textMesh = mesh;
    if (!mesh) return;
    Localization* loc = Localization::Instance();
    a.setText(mesh, loc ? loc->GetString(textKey) : std::string());
    a.setFontSize(mesh, a.fontSize(mesh) * 10);
    a.setCharacterSize(mesh, a.characterSize(mesh) / 10);
}

void LocalizationMeshText::Start() { Apply(key); }

void LocalizationMeshTextKB::Start() {
    switch (Util::CurrentChannel()) {
        case EChannelType::HYKB: Apply(kbKey); break;
        case EChannelType::Game4399: Apply(game4399Key); break;
        default: Apply(key); break;
    }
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
