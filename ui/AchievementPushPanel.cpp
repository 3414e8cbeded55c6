/*
 * Shows a banner for a completed achievement and takes it away again. Start hides the banner and
 * hooks it up to the controller's notice callback. From there Show fills in the texts and slides
 * it in, the end of that slide schedules Hide, and Hide slides it out and deactivates it.
 */
#include "ui/AchievementPushPanel.h"

#include "engine/reflect/Register.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "game/AchievementCtrl.h"
#include "ui/GamePanelUtil.h"

void AchievementPushPanel::Start() {
    if (eng::RectTransform* r = rootRect.get()) {
        // Placed at the hidden height, so the first slide starts from there.
        r->SetAnchoredPosition({0, kHiddenY});
        r->gameObject()->SetActive(false);
    }
    // The achievement controller announces every completed achievement here.
    if (AchievementCtrl* ac = AchievementCtrl::Instance()) {
        // The controller keeps the callback and may outlive this panel, so it captures a reference
        // that turns null instead of a bare pointer.
        eng::Ref<AchievementPushPanel> self(this);
        ac->showNotice = [self](const AchievementData& ad) {
            if (AchievementPushPanel* p = self.get()) p->Show(ad);
        };
    }
}

void AchievementPushPanel::Show(const AchievementData& ad) {
    if (eng::Text* t = achievementName.get()) t->text = gamepanels::LocFormat("get_ach", "get_ach", {ad.nameStr});
    if (eng::Text* t = achievementDesc.get()) t->text = ad.conditionStr;
    eng::RectTransform* r = rootRect.get();
    if (!r) return;
    r->gameObject()->SetActive(true);
    // A Hide still pending from the previous notice would cut the new one short.
    CancelInvoke("Hide");
    SlideTo(0, 1, false);
}

void AchievementPushPanel::Hide() { SlideTo(kHiddenY, 2, true); }

// Moves from the current height, so a slide that is interrupted continues from where the banner
// stands.
void AchievementPushPanel::SlideTo(float y, float duration, bool hideAtEnd) {
    eng::RectTransform* r = rootRect.get();
    if (!r) return;
    // Two slides running at once would both write the height, so the old one is stopped first.
    eng::Tweens::Kill(r->gameObject());
    eng::Ref<eng::RectTransform> rr(r);
    eng::Tweens::To(
        r->gameObject(), [rr] { return rr.get() ? rr->anchoredPosition().y : 0.0f; },
        [rr](float v) {
            if (eng::RectTransform* t = rr.get()) t->SetAnchoredPositionY(v);
        },
        y, duration)
        .SetOwner(this)
        .OnComplete([this, hideAtEnd] {
            if (hideAtEnd) {
                if (eng::RectTransform* t = rootRect.get()) t->gameObject()->SetActive(false);
            } else {
                // Scheduled when the slide in has ended, so showTime counts from the moment the
                // banner is fully in place.
                Invoke("Hide", showTime, [this] { Hide(); });
            }
        });
}

TARVO_REGISTER(RegisterAchievementPushPanel) {
    eng::TypeBuilder<AchievementPushPanel>("AchievementPushPanel")
        .Doc("Achievement banner sliding in from the top.")
        .Field("achievementName", &AchievementPushPanel::achievementName)
        .Field("achievementDesc", &AchievementPushPanel::achievementDesc)
        .Field("rootRect", &AchievementPushPanel::rootRect)
        .Field("showTime", &AchievementPushPanel::showTime)
        .Method<&AchievementPushPanel::Hide>("Hide");
}
