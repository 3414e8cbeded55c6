// The traffic-light trigger: one red-yellow-green cycle per initialisation, then a firing.
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "scripting/Check.h"
#include "scripting/Triggers.h"

using namespace eng;

namespace {
// Runs one traffic-light cycle on three sprites and then fires. InitTrigger starts the Cycle
// coroutine once it has seen that the three lamps are set; Cycle tints them and waits redTime,
// yellowTime and greenTime between its steps. Validate asks for the same three references at load.
constexpr Color kRed{1, 0, 0, 1}, kRedDim{0.5f, 0, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1}, kYellowDim{0.5f, 0.5f, 0, 1};
constexpr Color kGreen{0, 1, 0, 1}, kGreenDim{0, 0.5f, 0, 1};

void Tint(const Ref<SpriteRenderer>& lamp, Color c) {
    // A lamp whose sprite is gone when the coroutine resumes is skipped, and the cycle goes on.
    if (SpriteRenderer* s = lamp.get()) s->SetColor(c);
}
}  // namespace

void TriggerLight::InitTrigger() {
    TriggerBase::InitTrigger();
    // Picks the first unset lamp in red, yellow, green order, so the fault names one field even if
    // several are unset.
    const char* missing = !redSprite ? "redSprite" : !yellowSprite ? "yellowSprite" : !greenSprite ? "greenSprite" : nullptr;
    if (missing) {
        scripting::Fault(this, "InitTrigger", std::string(missing) + " is not set", "no light cycle");
        return;
    }
    StartCoroutine(Cycle());
}

Routine TriggerLight::Cycle() {
    co_await WaitFrame{};
    Tint(redSprite, kRed);
    Tint(yellowSprite, kYellowDim);
    Tint(greenSprite, kGreenDim);
    co_await WaitSeconds{redTime};
    Tint(redSprite, kRedDim);
    // Green is still dim from the first step, so only two lamps change.
    Tint(yellowSprite, kYellow);
    co_await WaitSeconds{yellowTime};
    Tint(yellowSprite, kYellowDim);
    Tint(greenSprite, kGreen);
    co_await WaitSeconds{greenTime};
    // With times of 3, 1 and 2 this comes about 6 seconds after the first tint.
    OnTrigger();  // the lamps stay as they are
}

void TriggerLight::Validate(LoadContext& ctx) const {
    TriggerBase::Validate(ctx);
    scripting::Checker ck(ctx);
    ck.Required("redSprite", redSprite);
    ck.Required("yellowSprite", yellowSprite);
    ck.Required("greenSprite", greenSprite);
}

TARVO_REGISTER(RegisterTriggerLight) {
    TypeBuilder<TriggerLight>("TriggerLight")
        .Base<TriggerBase>()
        .Field("redTime", &TriggerLight::redTime)
        .Field("yellowTime", &TriggerLight::yellowTime)
        .Field("greenTime", &TriggerLight::greenTime)
        .Field("redSprite", &TriggerLight::redSprite)
        .Field("yellowSprite", &TriggerLight::yellowSprite)
        .Field("greenSprite", &TriggerLight::greenSprite);
}
