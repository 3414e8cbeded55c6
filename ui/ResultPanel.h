#pragma once
// Shown when a level ends: outcome, times, the win recorded in the progress store (star, next unlock),
// next level, restarts, home, walkthrough link, and the announcement of the extra levels.
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class ResultPanel : public BasePanelUI {
public:
    eng::Ref<eng::RectTransform> bgRectTsf;  // its size depends on the outcome
    eng::Ref<eng::Text> resultText;
    eng::Ref<eng::Text> newClearTimeText;
    eng::Ref<eng::Text> oldClearTimeText;
    eng::Ref<eng::GameObject> winObject, loseObject;
    eng::Ref<eng::Button> buttonMain;
    eng::Ref<eng::Button> buttonNext;
    eng::Ref<eng::Button> buttonRestart;        // after a win
    eng::Ref<eng::Button> buttonRestartNormal;  // after a loss
    eng::Ref<eng::Button> buttonRestartFlag;    // after a loss with a checkpoint reached
    eng::Ref<eng::Button> buttonWalkthrough;
    eng::Ref<eng::Text> walkthroughText;
    eng::Ref<eng::Button> buttonRewardTip;    // always hidden here
    eng::Ref<eng::GameObject> flagCountRoot;  // always hidden here
    eng::Ref<eng::GameObject> veskGameItem;   // the cross-promotion card
    int nextLevelId = 0;

    static constexpr float kBgWidth = 660, kBgHeightWin = 435, kBgHeightLose = 380;

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;

    void ShowResult(bool result);
    void UpdateClearTime(bool result);
    void UpdateBgSize(bool result);
    void ShowGameItem();
    bool IsOpenExLevel();
    void RestartButtonPress(bool isFlag);

    void OnMainButton();
    bool OnBack() override {
        OnMainButton();
        return true;
    }
    void OnNextButton();
    void OnRestartButton();
    void OnRestartFlagButton();
    void OnWalkthroughButton();
};
