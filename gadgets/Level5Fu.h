#pragma once
// The five-card level: five blessing cards, each won by a small task (stay on a button through a
// countdown, set two hands to the right picture, a lights-out grid, and two won by the level's own
// wiring). A won card grows, flies to its slot in the row of cards, shrinks to half there and fires
// its own finish event.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class SpriteRenderer;
class TextMesh;
}  // namespace eng

class Level5Fu : public eng::Component {
public:
    static constexpr int kCells = 9;  // the grid: 3 rows of 3, numbered row by row
    static constexpr float kGrowTime = 0.5f, kFlyTime = 0.5f, kSlotScale = 0.5f;

    // JingYe: stay on a button until the countdown ends.
    eng::Ref<eng::GameObject> jingYeFu, jingYeMoveTo;
    VoidEvent FinishJingYeEvent;
    VoidEvent FailedEvent;
    eng::Ref<eng::GameObject> cdRoot;
    eng::Ref<eng::TextMesh> cdText;

    // YouShan: two hand buttons, each stepping through spriteList; picture 2 is the right one.
    eng::Ref<eng::GameObject> youShanTsf, youShanMoveTo;
    std::vector<std::string> spriteList;
    eng::Ref<eng::SpriteRenderer> ysLeft, ysRight;
    eng::Ref<eng::GameObject> ysLeftTsf, ysRightTsf;
    eng::Ref<eng::GameObject> ysLeftRoot, ysRightRoot;
    // Where the two solved hands meet (world points).
    eng::Vec3 handsMeetLeft{63.8f, 3.5f, 0}, handsMeetRight{64.2f, 3.5f, 0};
    VoidEvent FinishYouShanEvent;

    eng::Ref<eng::GameObject> fuQiangTsf, fuQiangMoveTo;
    VoidEvent FinishFuQiangEvent;

    eng::Ref<eng::GameObject> aiGuoFu, aiGuoMoveTo;
    VoidEvent FinishAiGuoEvent;

    // HeXie: the lights-out grid.
    eng::Ref<eng::GameObject> heXieTsf, heXieMoveTo;
    eng::Color normalColor = eng::Color::White();
    eng::Color rightColor{1, 0.8f, 0.2f, 1};
    eng::Color normalTextColor{0.2f, 0.2f, 0.2f, 1};
    eng::Color rightTextColor{0.8f, 0.1f, 0.1f, 1};
    std::vector<eng::Ref<eng::TextMesh>> textList;
    std::vector<eng::Ref<eng::SpriteRenderer>> imageList;
    VoidEvent FinishHeXieEvent;

    void Start() override { InitHeXieState(); }

    void ShowCD(int seconds);
    void UpdateCD();
    void ExitTriggerBtn();
    void ShowJingYe();
    void MoveJingYe();
    void FinishJingYe();

    void YouShanLeftPress();
    void YouShanRightPree();
    void JudgeYSResult();
    void HideHand();
    void MoveHand();
    void ShowYouShan();
    void MoveYouShan();
    void FinishYouShan();

    void MoveFuQiang();
    void FinishFuQiang();

    void ShowAiGuo();
    void MoveAiGuo();
    void FinishAiGuo();

    void HeXieItemPress(int index);
    void UpdateHeXieItem();
    void MoveHeXieItem();
    void ShowHeXie();
    void MoveHeXie();
    void FinishHeXie();
    void InitHeXieState();

    int cdTime() const { return cdTime_; }
    int leftIndex() const { return leftIndex_; }
    int rightIndex() const { return rightIndex_; }
    bool ysResult() const { return ysResult_; }
    bool heXieResult() const { return heXieResult_; }
    const std::vector<bool>& stateList() const { return stateList_; }
    void Validate(eng::LoadContext& ctx) const override;

private:
    void HandPress(int& index, eng::SpriteRenderer* hand);
    void Grow(eng::GameObject* card, void (Level5Fu::*then)());
    void Fly(eng::GameObject* card, eng::GameObject* slot, void (Level5Fu::*finish)());
    void Finish(const VoidEvent& e);

    int cdTime_ = 0;
    int leftIndex_ = 0, rightIndex_ = 0;
    bool ysResult_ = false;
    std::vector<bool> stateList_;
    bool heXieResult_ = false;
};
