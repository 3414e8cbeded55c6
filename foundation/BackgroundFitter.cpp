#include "foundation/BackgroundFitter.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

void BackgroundFitter::Awake() { m_painting = gameObject()->GetComponent<eng::RectTransform>(); }

void BackgroundFitter::Start() {
    eng::RectTransform* canvas = nullptr;
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : eng::W().FindObjectOfType<UIManager>();
    if (ui) canvas = ui->GetRectTransform();
    if (!canvas)
        if (eng::GameObject* root = eng::W().FindByPath("UIRootCanvas")) canvas = root->GetComponent<eng::RectTransform>();
    if (!canvas) return;
    m_uiCanvasRect = canvas;
    if (eng::RectTransform* p = m_painting.get()) m_image = p->gameObject()->GetComponent<eng::Image>();
    SetImageSize();
}

void BackgroundFitter::SetImageSize(const std::string& sprite) {
    eng::Image* img = m_image.get();
    eng::RectTransform* canvas = m_uiCanvasRect.get();
    eng::RectTransform* rt = m_painting.get();
    if (!img || !canvas || !rt) return;
    if (!sprite.empty()) img->SetSprite(sprite);
    img->SetNativeSize();
    eng::Vec2 picture = rt->sizeDelta;
    eng::BackgroundFit fit = eng::FitBackground(picture, {canvas->width(), canvas->height()});
    rt->SetAnchors(fit.anchor, fit.anchor);
    rt->SetPivot(fit.pivot);
    rt->SetSizeDelta(fit.size);
    if (fit.topAnchored) rt->SetAnchoredPosition({0, 0});
}

TARVO_REGISTER(RegisterBackgroundFitter) {
    eng::TypeBuilder<BackgroundFitter>("BackgroundFitter")
        .Doc("Sizes a full-screen background image to cover the UI canvas.")
        .Method<&BackgroundFitter::SetImageSize>("SetImageSize");
}
