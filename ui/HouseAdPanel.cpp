/*
 * Runs a full-screen ad card on a countdown. Open resets the state and shows the card, Update
 * counts down each frame, and at zero the close button replaces the skip button and the reward is
 * paid. Both buttons end in Finish, which hides the card, lifts the sound pause and reports the
 * closing. Each callback is moved out of its member before it runs, so it runs at most once per
 * Open.
 */
#include "ui/HouseAdPanel.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "shell/VeskGameData.h"
#include "ui/UIManager.h"
#include "ui/VeskGameItem.h"

namespace {
std::string Text(const std::string& key, const std::vector<std::string>& args = {}) {
    const Localization* loc = Localization::HasInstance() ? Localization::Instance() : eng::W().FindObjectOfType<Localization>();
    // Without a localization object the key itself is shown.
    return loc ? loc->GetFormatString(key, args) : key;
}
void SetShown(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
void SilenceSounds(bool on) {
    if (SoundManager* sm = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr) sm->SetAdPause(on);
}
}  // namespace

void HouseAdPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = closeButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&HouseAdPanel::OnCloseBtnClick>(this));
    if (eng::Button* b = skipButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&HouseAdPanel::OnSkipBtnClick>(this));
}

void HouseAdPanel::Open(const VeskGameData& game, bool rewarded, std::function<void()> onReward, std::function<void()> onClose) {
    rewarded_ = rewarded;
    // An interstitial drops its reward callback here, so Update needs to test only onReward_ and
    // not the kind of card.
    onReward_ = rewarded ? std::move(onReward) : nullptr;
    onClose_ = std::move(onClose);
    remaining_ = rewarded ? rewardSeconds : interSeconds;
    counting_ = true;
    // No countdown value equals -1, so the first UpdateCountdown always writes its text, even if
    // the last card stopped on the same second.
    shownSecond_ = -1;
    if (eng::Text* t = nameText.get()) t->text = game.GameName();
    if (eng::Text* t = introduceText.get()) t->text = game.GameIntroduce();
    if (eng::Text* t = adText.get()) t->text = Localization::IsChinese(Localization::CurrentLanguage()) ? "广告" : "AD";
    if (eng::Image* i = icon.get()) i->gameObject()->SetActive(ShowGameIcon(i, game.iconName));
    SetShown(closeButton, false);
    SetShown(skipButton, rewarded);
    UpdateCountdown();
    SetAsLast();
    Show();
    SilenceSounds(true);
}

void HouseAdPanel::UpdateCountdown() {
    eng::Text* t = countdownText.get();
    if (!t) return;
    if (counting_) {
        // Rounds up, so 4.2 seconds left reads 5 and the last second reads 1 rather than 0. The
        // text is rebuilt only when this number changes, not every frame.
        int s = int(std::ceil(remaining_));
        if (s == shownSecond_) return;
        shownSecond_ = s;
        t->text = Text(rewarded_ ? "ui_ad_reward_in" : "ui_ad_close_in", {std::to_string(s)});
    } else {
        t->text = rewarded_ ? Text("ui_ad_reward_granted") : std::string();
    }
}

void HouseAdPanel::Update() {
    // Time does not run while the card is hidden.
    if (!counting_ || !IsShow()) return;
    remaining_ -= eng::Time::deltaTime();
    if (remaining_ > 0) {
        UpdateCountdown();
        return;
    }
    remaining_ = 0;
    // Must be cleared before UpdateCountdown below, which then writes the final text (or an empty
    // one for an interstitial) instead of a number.
    counting_ = false;
    SetShown(skipButton, false);
    SetShown(closeButton, true);
    UpdateCountdown();
    if (onReward_) {
        auto cb = std::move(onReward_);
        // Emptied before the call, since a moved-from std::function has no defined content, and so
        // that a reward callback that opens a new card keeps the one it sets.
        onReward_ = nullptr;
        cb();
    }
}

void HouseAdPanel::Finish() {
    counting_ = false;
    // Skipping early forfeits the reward; after the countdown this is already null.
    onReward_ = nullptr;
    Hide();
    // The pause ends before onClose_ runs, so a callback that opens another card leaves the sounds
    // silenced for that card.
    SilenceSounds(false);
    if (onClose_) {
        auto cb = std::move(onClose_);
        onClose_ = nullptr;
        cb();
    }
}

void HouseAdPanel::OnCloseBtnClick() { Finish(); }
void HouseAdPanel::OnSkipBtnClick() { Finish(); }

TARVO_REGISTER(RegisterHouseAdPanel) {
    eng::TypeBuilder<HouseAdPanel>("HouseAdPanel")
        .Base<BasePanelUI>()
        .Doc("The full-screen card of a house ad: another game of the studio with a countdown.")
        .Field("icon", &HouseAdPanel::icon)
        .Field("nameText", &HouseAdPanel::nameText)
        .Field("introduceText", &HouseAdPanel::introduceText)
        .Field("adText", &HouseAdPanel::adText)
        .Field("countdownText", &HouseAdPanel::countdownText)
        .Field("closeButton", &HouseAdPanel::closeButton)
        .Field("skipButton", &HouseAdPanel::skipButton)
        .Field("rewardSeconds", &HouseAdPanel::rewardSeconds)
        .Field("interSeconds", &HouseAdPanel::interSeconds)
        .Method<&HouseAdPanel::OnCloseBtnClick>("OnCloseBtnClick")
        .Method<&HouseAdPanel::OnSkipBtnClick>("OnSkipBtnClick");
}
