/*
 * Animates by rescheduling: SetImageAnimation shows one frame and then asks Invoke to call it
 * again after rate seconds. Start finds the component to draw on and begins that loop only if
 * there is one and the frame list is not empty. MeshRendererLayer has no loop and sets its drawing
 * order once.
 */
#include "gadgets/SmallGadgets.h"

#include "engine/reflect/Register.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/FrameCycle.h"

void SpriteAnimation::Start() {
    sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (sr && !sprites.empty()) SetImageAnimation();
}

void SpriteAnimation::SetImageAnimation() {
    eng::SpriteRenderer* s = sr.get();
    // Checked on every step, not just at the start: if the renderer is gone or the list has been
    // emptied, nothing is rescheduled and the animation ends until this is called again.
    if (!s || sprites.empty()) return;
    s->sprite = NextFrame(sprites, curIndex);
    // rate is read anew at each step, so a changed value takes effect from the next scheduled
    // frame.
    Invoke("SetImageAnimation", rate, [this] { SetImageAnimation(); });
}

void ImageAnimation::Start() {
    curImage = gameObject()->GetComponent<eng::Image>();
    if (curImage && !sprites.empty()) SetImageAnimation();
}

void ImageAnimation::SetImageAnimation() {
    eng::Image* img = curImage.get();
    if (!img || sprites.empty()) return;
    img->sprite = NextFrame(sprites, curIndex);
    // Has to follow the sprite assignment, so that the size comes from the new frame.
    img->SetNativeSize();
    Invoke("SetImageAnimation", rate, [this] { SetImageAnimation(); });
}

void MeshRendererLayer::Start() {
    m_meshRenderer = gameObject()->GetComponent<eng::Renderable>();
    // Copied once; changing the field later does not reach the renderer.
    if (eng::Renderable* r = m_meshRenderer.get()) r->sortingOrder = sortingOrder;
}

TARVO_REGISTER(RegisterSmallGadgets) {
    eng::TypeBuilder<SpriteAnimation>("SpriteAnimation")
        .Doc("Shows sprites on its own sprite renderer in turn, rate seconds each, for ever.")
        .Field("sprites", &SpriteAnimation::sprites)
        .Field("rate", &SpriteAnimation::rate)
        .Method<&SpriteAnimation::SetImageAnimation>("SetImageAnimation");
    eng::TypeBuilder<ImageAnimation>("ImageAnimation")
        .Doc("Shows sprites on its own UI image in turn (native size), rate seconds each, for ever.")
        .Field("sprites", &ImageAnimation::sprites)
        .Field("rate", &ImageAnimation::rate)
        .Method<&ImageAnimation::SetImageAnimation>("SetImageAnimation");
    eng::TypeBuilder<HideOnStart>("HideOnStart").Doc("Deactivates its object when it starts.");
    eng::TypeBuilder<ObjectNotOperate>("ObjectNotOperate")
        .Doc("NotOperate toggles its object's own active state.")
        .Method<&ObjectNotOperate::NotOperate>("NotOperate");
    eng::TypeBuilder<MeshRendererLayer>("MeshRendererLayer")
        .Doc("Gives its own text mesh (or sprite) the sorting order sortingOrder when it starts.")
        .Field("sortingOrder", &MeshRendererLayer::sortingOrder);
}
