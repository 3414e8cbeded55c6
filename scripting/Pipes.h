#pragma once
// Gadgets the player's unit meets: a warp pipe that swallows it and lets it out at an exit, a question
// box released by head-butts from below, and a pan that defeats the unit unless it hides in grass.
#include <string>

#include "engine/core/Component.h"
#include "foundation/Events.h"

// Takes the unit standing on it down, out at transferTsf, and back into play (2 s of tweening).
class TriggerPipe : public eng::Component {
public:
    std::string targetName = "Unit";
    eng::Ref<eng::GameObject> transferTsf;
    float movePosY = -1.5f;
    float posXMaxSubAbs = 0.4f;
    bool isTransfering = false;

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionStay2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerStay2D(eng::Collider2D* other) override;
    // Starts a transfer of the player's unit now (no position test) unless one is running.
    void OnTrigger();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Test(eng::GameObject* other);
    void Transfer(eng::GameObject* unit);
};

enum class QuestionBoxState { SuperStar = 0, Spine = 1, Mushroom = 2, HideObject = 3, TriggerEvent = 4, Coin = 5 };

// Counts head-butts of targetName from below; at needTriggerCount it releases its content once.
class TriggerQuestionBox : public eng::Component {
public:
    float delayTime = 0;
    std::string targetName = "Unit";
    QuestionBoxState boxState = QuestionBoxState::SuperStar;
    eng::Ref<eng::GameObject> questionMarkObj;
    bool isTriggered = false;
    int curTriggerCount = 0;
    int needTriggerCount = 0;
    eng::Ref<eng::GameObject> superStarObj, spineRootObj, mushRoomObj, coinObj;
    eng::Ref<eng::GameObject> hideObject;
    VoidEvent m_voidEvent;

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void Hit();
    void Release();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Test(eng::GameObject* other);
};

// Defeats the unit on touch unless it hides in grass (invincibility does not help).
class TriggerPan : public eng::Component {
public:
    VoidEvent m_FailEvent;
    std::string targetName = "Unit";
    std::string targetName2 = "Unit";

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void Touch(eng::GameObject* other);
};
