#pragma once
// Bricks that burst into flying pieces, a wall broken by repeated hits, a lever switch and a colour
// wall fed with pushed boxes in a fixed order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "foundation/Events.h"

namespace eng {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng
class EventMoveAdd;

// One flying piece of a broken brick.
class BrickPrice : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> m_body;
    float desTime = 1;

    // Detaches and shows the piece, throws it at (vel_x, vel_y) and destroys it desTime later.
    void ShowPrice(float vel_x, float vel_y);
};

// A brick of at most four pieces, thrown up and apart when it breaks.
class BrokenBrick : public eng::Component {
public:
    static constexpr int kMaxPieces = 4;
    std::vector<eng::Ref<BrickPrice>> priceList;
    std::vector<eng::Vec2> velList;

    void Broken();
    void Validate(eng::LoadContext& ctx) const override;
};

// A wall of bricks that breaks after needHitCount hits, all at once or brick by brick.
class BrokenSouthWall : public eng::Component {
public:
    int needHitCount = 6;
    int curHitCount = 0;
    std::vector<eng::Ref<BrokenBrick>> brickList;
    eng::Ref<eng::BoxCollider2D> m_boxCollider;
    float brokenInterval = 0.25f;
    bool isBrokenAll = false;

    void HitWall();
    void BrokenAll();
    // Breaks the bricks in list order, brokenInterval apart, then removes the wall.
    void BrokenOneByOne();
    void Validate(eng::LoadContext& ctx) const override;

private:
    eng::Routine BreakOneByOne();
    bool broken_ = false;
};

enum class SwitchState { Left = 0, Right = 1 };

// A lever: each toggle (a press on its collider or ChangeState) fires the side event, then the common one.
class Switch : public eng::Component {
public:
    VoidEvent m_commonEvent;
    VoidEvent m_leftEvent;
    VoidEvent m_rightEvent;
    SwitchState curState = SwitchState::Left;
    eng::Ref<eng::GameObject> barTsf;
    eng::Vec3 leftRotate{0, 0, 45};
    eng::Vec3 rightRotate{0, 0, -45};

    void Start() override;
    void OnMouseDown() override { ChangeState(); }
    void ChangeState();
    void UpdateBar();
    void Validate(eng::LoadContext& ctx) const override;
};

// A wall that must be fed the red, blue and green push boxes in that order; then wallMove opens it.
// A wrong box, or the unit touching the wall, shows the spikes.
class ThreeColorWall : public eng::Component {
public:
    std::vector<eng::Color> colors;
    std::vector<eng::Ref<eng::SpriteRenderer>> spriteRenders;
    eng::Ref<eng::GameObject> spineRoot;
    eng::Ref<EventMoveAdd> wallMove;
    int curIndex = 0;
    std::string targetName = "Unit";

    void Start() override { UpdateColor(); }
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    // Tints the wall with the colour of the box expected next.
    void UpdateColor();
    void ShowSpine();
    // A box of step targetIndex (0 red, 1 blue, 2 green) reached the wall.
    void JudegeColorBox(int targetIndex, eng::GameObject* targetObj);
    void PlayHideBoxSound();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Touch(eng::GameObject* other);
    std::string boxRed = "pushBox_Red";
    std::string boxBlue = "pushBox_Blue";
    std::string boxGreen = "pushBox_Green";
};
