#pragma once
// The thank-you letter that now and then answers a rewarded request instead of a video: the reward
// is granted when the player takes it with the letter's button.
#include <functional>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class ThanksUI : public BasePanelUI {
public:
    using RewardVideoCallBack = std::function<void()>;

    eng::Ref<eng::Text> contentText;
    eng::Ref<eng::Button> getRewardBtn;
    eng::Ref<eng::Text> getRewardText;
    eng::Ref<eng::Button> qqBtn;  // always hidden
    eng::Ref<eng::Text> qqText;
    eng::Ref<eng::Button> gameInfoBtn;  // always hidden
    eng::Ref<eng::Text> gameInfoText;

    using BasePanelUI::Show;
    // The letter's own buttons close it; Back does not.
    bool OnBack() override { return false; }
    // Shows the letter; `rewardCallBack` is the reward its buttons grant (once).
    void Show(BtnEventCallBack rewardCallBack) override;
    void UpdateText();
    void BtnEvent() override;
    void OnGetRewardBtnClick();
    void OnQQBtnClick();
    void OnGameInfoBtnClick();
    // Grants the stored reward, if any, and forgets it.
    void GetReward();
    bool HasReward() const { return bool(rewardCB); }

private:
    void QQBtnPress();
    void GameInfoBtnPress();
    void HideButtons();
    RewardVideoCallBack rewardCB;
};
