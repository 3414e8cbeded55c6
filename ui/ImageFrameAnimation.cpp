/*
 * Plays sprites on an image through a timer that renews itself: SpriteFrameAni shows one frame and
 * schedules its next run. Show starts the chain, and Hide breaks it by cancelling the call pending
 * under kFrame.
 */
#include "ui/ImageFrameAnimation.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Image.h"
#include "foundation/FrameCycle.h"

namespace {
constexpr const char* kFrame = "SpriteFrameAni";
}

void ImageFrameAnimation::Show() {
    if (eng::Image* i = imageUI.get()) i->SetEnabled(true);
    // Without this a second Show would start a second chain beside the first and the frames would
    // run too fast.
    CancelInvoke(kFrame);
    SpriteFrameAni();
}

void ImageFrameAnimation::SpriteFrameAni() {
    // An empty list also ends the chain, as nothing is scheduled.
    if (spriteList.empty()) return;
    const std::string& frame = NextFrame(spriteList, tempIndex);
    if (eng::Image* i = imageUI.get()) i->SetSprite(frame);
    Invoke(kFrame, rate, [this] { SpriteFrameAni(); });
}

void ImageFrameAnimation::Hide() {
    CancelInvoke(kFrame);
    if (eng::Image* i = imageUI.get()) i->SetEnabled(false);
}

TARVO_REGISTER(RegisterImageFrameAnimation) {
    eng::TypeBuilder<ImageFrameAnimation>("ImageFrameAnimation")
        .Doc("Sprite frames on an image, one every `rate` seconds, until hidden.")
        .Field("imageUI", &ImageFrameAnimation::imageUI)
        .Field("spriteList", &ImageFrameAnimation::spriteList)
        .Field("rate", &ImageFrameAnimation::rate)
        .Method<&ImageFrameAnimation::Show>("Show")
        .Method<&ImageFrameAnimation::Hide>("Hide");
}
