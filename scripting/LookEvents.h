#pragma once
// Events on level objects: colliders, tints, names and sounds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/SoundManager.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
class TileMap;
}  // namespace eng

// Renames its own object (contact triggers and monsters compare names).
class EventChangeName : public eng::Component {
public:
    std::string targetName = "targetName";
    void ChangeName();
};

// Switches a collider of the level on and off.
class EventSetCollider : public eng::Component {
public:
    eng::Ref<eng::Collider2D> mCollider;
    void SetCollider(bool enable);
    void Validate(eng::LoadContext& ctx) const override;
};

// Tints targetSprite with an entry of colorList.
class EventSetSpriteColor : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> targetSprite;
    std::vector<eng::Color> colorList;
    void SetColor(int colorIndex);
    void Validate(eng::LoadContext& ctx) const override;
};

// Tints every sprite of spriteList with an entry of colorList.
class EventSetSpriteListColor : public eng::Component {
public:
    std::vector<eng::Ref<eng::SpriteRenderer>> spriteList;
    std::vector<eng::Color> colorList;
    void SetColor(int colorIndex);
    void Validate(eng::LoadContext& ctx) const override;
};

// Tints a tile map.
class EventSetMapColor : public eng::Component {
public:
    eng::Ref<eng::TileMap> tileMap;
    eng::Color color{0, 0, 0, 0};
    void SetTileMapColor();
    void Validate(eng::LoadContext& ctx) const override;
};

// Plays a sound effect once through the sound manager.
class EventPlayAudio : public eng::Component {
public:
    SoundType soundType = SoundType::TriggerButton;
    void Play() { Play(soundType); }
    void PlayLoop() { Play(soundType); }  // plays once, as Play does
    void Play(SoundType type);
    void PlayLoop(SoundType type) { Play(type); }
};
