/*
 * Builds a second image object as the shadow and keeps it aligned with the original. Start finds
 * the image and InitShadow creates the copy once; from then on UpdateShadow moves it. Sprite,
 * type, colour and size are copied only at creation, so later changes to them do not reach the
 * shadow.
 */
#include "ui/UGuiImageShadow.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UGuiImageShadow::Start() {
    curImage = gameObject()->GetComponent<eng::Image>();
    InitShadow();
}

void UGuiImageShadow::InitShadow() {
    eng::Image* img = curImage.get();
    if (!img || shadowImage.get()) return;
    eng::Transform* own = transform();
    eng::GameObject* go = eng::W().CreateObject(gameObject()->name() + "_shadow");
    // The shadow is a sibling, not a child, so both local positions share one parent space and it
    // can be drawn behind the image.
    go->transform()->SetParent(own->parent(), false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    if (auto* src = gameObject()->GetComponent<eng::RectTransform>()) {
        rt->anchorMin = src->anchorMin;
        rt->anchorMax = src->anchorMax;
        rt->pivot = src->pivot;
        rt->sizeDelta = src->sizeDelta;
    }
    auto* shadow = go->AddComponent<eng::Image>();
    shadow->sprite = img->sprite;
    shadow->type = img->type;
    shadow->color = shadowColor;
    // The shadow must not catch clicks meant for the image or its neighbours.
    shadow->raycastTarget = false;
    shadowImage = shadow;
    UpdateShadow();
    go->transform()->SetAsFirstSibling();
}

void UGuiImageShadow::UpdateShadow() {
    eng::Image* shadow = shadowImage.get();
    if (!shadow) return;
    eng::Transform* own = transform();
    eng::Transform* t = shadow->gameObject()->transform();
    // With the default offset, an image at (10, 20, 0) has its shadow at (13, 23, 0).
    t->SetLocalPosition(own->localPosition() + offset);
    t->SetLocalRotation(own->localRotation());
    t->SetLocalScale(own->localScale());
}

void UGuiImageShadow::OnDestroy() {
    eng::Log::Info("Script was destroyed");
    // As a sibling the shadow would outlive this object, so it is destroyed here, unless the world
    // itself is already gone.
    if (eng::Image* shadow = shadowImage.get(); shadow && eng::World::Exists()) eng::W().Destroy(shadow->gameObject());
}

TARVO_REGISTER(RegisterUGuiImageShadow) {
    eng::TypeBuilder<UGuiImageShadow>("UGuiImageShadow")
        .Doc("Drop shadow of the image on its object.")
        .Field("offset", &UGuiImageShadow::offset)
        .Field("shadowColor", &UGuiImageShadow::shadowColor);
}
