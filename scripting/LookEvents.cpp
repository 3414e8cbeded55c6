/*
 * Carries out small changes to level objects (name, collider state, tints, sounds) through methods
 * that the registration at the end exposes under their names. For components with references,
 * Validate reports a missing one at load, and the action checks again when it runs, because a
 * reference can be empty by then. A failed check logs or reports a fault and leaves the target as
 * it was; it does not stop the caller.
 */
#include "scripting/LookEvents.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "scripting/Check.h"

using namespace eng;

void EventChangeName::ChangeName() { gameObject()->SetName(targetName); }

// Sets the state it is given rather than toggling, so repeated calls with the same value are
// harmless.
void EventSetCollider::SetCollider(bool enable) {
    Collider2D* c = mCollider.get();
    if (!c) {
        Log::Error("mCollider is null");
        return;
    }
    c->SetEnabled(enable);
}

void EventSetCollider::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("mCollider", mCollider); }

namespace {
// The sign is tested before the cast, since -1 as size_t would be a huge number. With 3 entries, 0
// to 2 pass and 3 is reported; an empty list rejects every index.
bool ColorIndexOk(const Component* who, int colorIndex, size_t count) {
    if (colorIndex >= 0 && size_t(colorIndex) < count) return true;
    scripting::Fault(who, "SetColor", "colorList has no entry " + std::to_string(colorIndex) + " (" + std::to_string(count) + " entries)");
    return false;
}
}  // namespace

void EventSetSpriteColor::SetColor(int colorIndex) {
    // The index is checked before the sprite, so a call with both wrong reports only the index.
    if (!ColorIndexOk(this, colorIndex, colorList.size())) return;
    if (SpriteRenderer* s = scripting::Need(this, targetSprite, "targetSprite", "SetColor")) s->SetColor(colorList[size_t(colorIndex)]);
}

void EventSetSpriteColor::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("targetSprite", targetSprite);
    ck.NonEmpty("colorList", colorList.size());
}

void EventSetSpriteListColor::SetColor(int colorIndex) {
    if (!ColorIndexOk(this, colorIndex, colorList.size())) return;
    const Color c = colorList[size_t(colorIndex)];
    for (size_t i = 0; i < spriteList.size(); ++i) {
        // An empty slot is reported with its index and skipped, so the sprites after it are still
        // tinted.
        if (SpriteRenderer* s = spriteList[i].get()) s->SetColor(c);
        else scripting::Fault(this, "SetColor", "spriteList slot " + std::to_string(i) + " is empty", "slot skipped");
    }
}

void EventSetSpriteListColor::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Slots("spriteList", spriteList, true);
    ck.NonEmpty("colorList", colorList.size());
}

void EventSetMapColor::SetTileMapColor() {
    if (TileMap* m = scripting::Need(this, tileMap, "tileMap", "SetTileMapColor")) m->SetColor(color);
}

void EventSetMapColor::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("tileMap", tileMap); }

// Without a sound manager the call does nothing and reports nothing. Play() and both PlayLoop
// forms in the header end up here.
void EventPlayAudio::Play(SoundType type) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio(type, false, 1);
}

TARVO_REGISTER(RegisterLookEvents) {
    TypeBuilder<EventChangeName>("EventChangeName")
        .Field("targetName", &EventChangeName::targetName)
        .Method<&EventChangeName::ChangeName>("ChangeName");
    TypeBuilder<EventSetCollider>("EventSetCollider")
        .Field("mCollider", &EventSetCollider::mCollider)
        .Method<&EventSetCollider::SetCollider>("SetCollider");
    TypeBuilder<EventSetSpriteColor>("EventSetSpriteColor")
        .Field("targetSprite", &EventSetSpriteColor::targetSprite)
        .Field("colorList", &EventSetSpriteColor::colorList)
        .Method<&EventSetSpriteColor::SetColor>("SetColor");
    TypeBuilder<EventSetSpriteListColor>("EventSetSpriteListColor")
        .Field("spriteList", &EventSetSpriteListColor::spriteList)
        .Field("colorList", &EventSetSpriteListColor::colorList)
        .Method<&EventSetSpriteListColor::SetColor>("SetColor");
    TypeBuilder<EventSetMapColor>("EventSetMapColor")
        .Field("tileMap", &EventSetMapColor::tileMap)
        .Field("color", &EventSetMapColor::color)
        .Method<&EventSetMapColor::SetTileMapColor>("SetTileMapColor");
    using PA = EventPlayAudio;
    // Each name is registered twice: once without arguments, using the soundType field, and once
    // with the sound as an argument. The casts are needed to pick the overload, as &PA::Play alone
    // is ambiguous.
    TypeBuilder<PA>("EventPlayAudio")
        .Field("soundType", &PA::soundType)
        .Method<static_cast<void (PA::*)()>(&PA::Play)>("Play")
        .Method<static_cast<void (PA::*)()>(&PA::PlayLoop)>("PlayLoop")
        .Method<static_cast<void (PA::*)(SoundType)>(&PA::Play)>("Play")
        .Method<static_cast<void (PA::*)(SoundType)>(&PA::PlayLoop)>("PlayLoop");
}
