/*
 * Fits the image on its object to the root canvas and fits it again when that canvas changes size.
 * Start and SetImageSize both go through Bind, which looks up the canvas rect and the image.
 * SetImageSize then measures the picture, lets eng::FitBackground choose anchor, pivot and size,
 * and records the canvas size it used. LateUpdate compares that record with the present size and
 * refits when they differ.
 */
#include "foundation/BackgroundFitter.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

void BackgroundFitter::Awake() { m_painting = gameObject()->GetComponent<eng::RectTransform>(); }

void BackgroundFitter::Start() {
    Bind();
    SetImageSize("");
}

void BackgroundFitter::Bind() {
    // Both must be held to skip the search; while either is missing, the next call looks again.
    if (m_uiCanvasRect && m_image) return;
    // The manager sits on the root canvas: its rect is the canvas's.
    eng::RectTransform* rect = nullptr;
    if (UIManager::HasInstance() || eng::W().FindObjectOfType<UIManager>())
        if (UIManager* ui = UIManager::Instance()) rect = ui->GetRectTransform();
    if (!rect)
        if (eng::GameObject* root = eng::W().Find("UIRootCanvas")) rect = root->GetComponent<eng::RectTransform>();
    m_uiCanvasRect = rect;
    if (!rect) return;
    if (!m_painting) m_painting = gameObject()->GetComponent<eng::RectTransform>();
    eng::RectTransform* painting = m_painting.get();
    m_image = painting ? painting->gameObject()->GetComponent<eng::Image>() : nullptr;
}

void BackgroundFitter::SetImageSize(const std::string& sprite) {
    Bind();  // a picture may be given before this component started (its panel was hidden until now)
    eng::Image* image = m_image.get();
    eng::RectTransform* canvas = m_uiCanvasRect.get();
    eng::RectTransform* painting = image ? image->rectTransform() : nullptr;
    if (!image || !canvas || !painting) return;
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetNativeSize();
    const eng::SpriteInfo* info = image->spriteInfo();
    // Without sprite info the size comes from the rect, so this has to be read after SetNativeSize
    // and before SetSizeDelta.
    eng::Vec2 picture = info ? eng::Vec2{float(info->width), float(info->height)} : painting->sizeDelta;
    eng::BackgroundFit fit = eng::FitBackground(picture, {canvas->width(), canvas->height()});
    painting->SetAnchors(fit.anchor, fit.anchor);
    painting->SetPivot(fit.pivot);
    painting->SetSizeDelta(fit.size);
    if (fit.topAnchored) painting->SetAnchoredPosition({0, 0});
    // Reached only by a fit that ran to its end; an early return above leaves the former record in
    // place.
    fittedCanvas_ = {canvas->width(), canvas->height()};
}

void BackgroundFitter::LateUpdate() {
    eng::RectTransform* canvas = m_uiCanvasRect.get();
    if (!canvas || !m_image) return;
    eng::Vec2 now{canvas->width(), canvas->height()};
    // The empty name keeps the present sprite and only repeats the fit.
    if (now.x != fittedCanvas_.x || now.y != fittedCanvas_.y) SetImageSize("");
}

TARVO_REGISTER(RegisterBackgroundFitter) {
    eng::TypeBuilder<BackgroundFitter>("BackgroundFitter")
        .Doc("Sizes its background image to cover the root canvas.")
        .Method<&BackgroundFitter::SetImageSize>("SetImageSize");
}
