#pragma once
// The level's own components: its root (`GameLevel`), checkpoints (`LevelFlag`), the level-end actions
// triggers bind to (`EventResult`) and the typed-sequence puzzle (`MarkGamePlay`).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class TextMesh;
}
class LevelFlag;

class GameLevel : public eng::Component {
public:
    eng::Ref<eng::GameObject> posTsf, posTarget;
    std::vector<eng::Ref<LevelFlag>> flagArray;
    float boundaryLeft = 0, boundaryRight = 0;
    bool showLeftButton = true, showRightButton = true, showJumpButton = true;
    bool startMoveLeft = false, startMoveRight = false;
    bool queriesHitTriggers = false;
    int cameraRotZ = 0;
    bool useCircleCollider = false;

    void Start() override;
    eng::Vec3 GetStartPos();
    eng::Vec3 GetTargetPos() const;
    void Release() {}

private:
    void CollectFlags();
};

class LevelFlag : public eng::Component {
public:
    std::string targetName = "Unit";
    int curIndex = -1;
    void Init(int index) { curIndex = index; }
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;

private:
    void Touch(eng::GameObject* other);
};

class EventResult : public eng::Component {
public:
    eng::Vec3 targetPos;
    eng::Vec3 jump{0, 2, 0};
    eng::Vec3 down{0.09f, 0.2f, 0};
    eng::Vec3 failDown{0, -15, 0};
    float jiumpTime = 0.2f;
    float downTime = 0.1f;
    float rotTime = 0.5f;
    eng::Ref<eng::GameObject> unitTsf;

    void Result(bool result);
    void Win();
    void Lose();
    void FailJump();
    void FailDown();
    void Init();
    void Jump();
    void Rot();
    void Down();

private:
    eng::ObjectId jumpCause_;  // what started the victory chain, for the run report
};

class MarkGamePlay : public eng::Component {
public:
    VoidEvent m_FinishEvent;
    std::string curStr;
    std::string targetStr = "???" "!!!???";  // split so that no "??!" trigraph warning appears
    eng::Ref<eng::GameObject> displayObj;
    eng::Ref<eng::TextMesh> textMesh;
    void AddQMark();
    void AddTMark();
    void DelStr();

private:
    void Changed();
};
