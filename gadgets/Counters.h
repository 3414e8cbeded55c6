#pragma once
// Counters, countdowns, groups of objects that drop, and tints of sprites and tile maps.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
class TextMesh;
class TileMap;
}  // namespace eng

// A number shown through the localized format of strKey ("... {0} ...").
class UpdateCountMeshText : public eng::Component {
public:
    eng::Ref<eng::TextMesh> textMesh;
    std::string strKey;
    std::string finalStr;
    int startCount = 0;
    int curCount = 0;

    void Start() override;
    void AddCount();
    void ReduceCount();
    void UpdateTextMesh();
    void Validate(eng::LoadContext& ctx) const override;
};

// A visible countdown of delayTime seconds that invokes timeOutEvent together with the 0.
class MoreTime : public eng::Component {
public:
    int delayTime = 0;
    int curTime = 0;
    VoidEvent timeOutEvent;
    eng::Ref<eng::GameObject> cdRoot;
    eng::Ref<eng::TextMesh> cdText;

    void StartTimer();
    void ClearTimer();
    void TriggerEvent();
    void Validate(eng::LoadContext& ctx) const override;
};

// A piece of a drop group: its body becomes dynamic when dropped.
class DropItem : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> m_body;

    void Drop();
    void Des();
    void HitSomething() {}
};

// Drops the DropItems of its object and children, together or one per interval.
class DropGroup : public eng::Component {
public:
    bool dropTogether = false;
    bool dropOnStart = false;
    float singleDropTimeInterval = 0;
    int curIndex = 0;
    std::vector<eng::Ref<::DropItem>> items;

    void Start() override;
    void Init();
    void DropItem();
};

// Tints its own sprite when it starts (and on SetColor).
class SetSpriteColor : public eng::Component {
public:
    eng::Color spriteColor = eng::Color::White();

    void Start() override;
    void SetColor(float r, float g, float b, float a);

private:
    eng::Ref<eng::SpriteRenderer> sr;
};

class SetTileMapColorOnStart : public eng::Component {
public:
    eng::Color targetColor = eng::Color::White();
    eng::Ref<eng::TileMap> tm;

    void Start() override;
    void Validate(eng::LoadContext& ctx) const override;
};
