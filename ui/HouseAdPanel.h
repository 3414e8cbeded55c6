#pragma once
// The full-screen card of a house ad: another game of the studio (icon, name, one-line introduction in
// the player's language) with a countdown. A rewarded card reports its reward when the countdown ends
// and then offers its close button; the skip button closes it earlier without a reward. An interstitial
// card offers its close button after a short wait. Sounds are silenced while a card is up.
#include <functional>

#include "ui/BasePanelUI.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct VeskGameData;

class HouseAdPanel : public BasePanelUI {
public:
    // The card's own buttons close it; Back does not.
    bool OnBack() override { return false; }
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> nameText, introduceText, adText, countdownText;
    eng::Ref<eng::Button> closeButton;  // shown once the countdown has run out
    eng::Ref<eng::Button> skipButton;   // rewarded cards only: closes at once, no reward
    float rewardSeconds = 5;            // countdown of a rewarded card
    float interSeconds = 2;             // wait before an interstitial can be closed

    // Shows the card for `game`. `onReward` runs once when a rewarded card's countdown ends; `onClose`
    // runs once when the card is closed (by either button).
    void Open(const VeskGameData& game, bool rewarded, std::function<void()> onReward, std::function<void()> onClose);
    bool rewarded() const { return rewarded_; }
    float remaining() const { return remaining_; }

    void BtnEvent() override;
    void Update() override;
    void OnCloseBtnClick();
    void OnSkipBtnClick();

private:
    void UpdateCountdown();
    void Finish();
    bool rewarded_ = false;
    bool counting_ = false;
    float remaining_ = 0;
    int shownSecond_ = -1;
    std::function<void()> onReward_, onClose_;
};
