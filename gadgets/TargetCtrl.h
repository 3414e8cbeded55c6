#pragma once
// The level goal: reached by the unit (or an alternative), it talks in three bubbles and wins the level.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

class TargetCtrl : public eng::Component {
public:
    std::string targetName = "Unit", targetName2;
    std::vector<eng::Ref<eng::GameObject>> dialogObjs;
    std::vector<eng::Ref<eng::TextMesh>> dialogTexts;
    eng::Ref<eng::GameObject> tipArrowRoot;

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void ResetTarget();
    void TriggerResult();
    void ShowDialog();
    int curDialogIndex() const { return curDialogIndex_; }

private:
    void Arrive(eng::GameObject* other);
    int curDialogIndex_ = 0;
    eng::ObjectId endCause_;  // what brought the unit to the goal, for the run report
    eng::Vec3 arrowRest_;
    bool arrowRestKnown_ = false;
};

// A speech bubble showing the game's standard bubble picture.
class DialogSpriteCtrl : public eng::Component {
public:
    void Start() override;
};
