/*
 * Drives a panel whose closing takes time: Show and Hide both end up in StartScale, which replaces
 * the running scale tween with a new one. When a hide completes, mainRoot goes inactive and then
 * the callback runs. Without an aniRoot the same end state is reached at once, inside the Hide
 * call. The stack and bgClose change right when Hide is called, not when the shrink ends.
 */
#include "ui/BasePanelV2.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "ui/PanelText.h"
#include "ui/UIManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using eng::Ease;

void BasePanelV2::Awake() { ApplyPanelTexts(gameObject()); }
void BasePanelV2::OnEnable() { ListenForLanguageChange(this, true); }
void BasePanelV2::OnDisable() { ListenForLanguageChange(this, false); }

void BasePanelV2::Start() {
    UIManager::RegisterPanel(this);
    Init();
}

void BasePanelV2::OnDestroy() {
    if (PanelStack* s = UIManager::Stack()) s->Remove(this);
}

bool BasePanelV2::OnBack() {
    Hide();
    return true;
}

void BasePanelV2::Init() {
    BtnEvent();
    // Puts the panel at the scale from which the first Show() grows.
    if (eng::RectTransform* a = aniRoot.get()) a->transform()->SetLocalScale({0, 0, 0});
}

void BasePanelV2::Show(BtnEventCallBack onHideCallBack) {
    Show();
    panelHideEvent = std::move(onHideCallBack);
}

void BasePanelV2::Show() {
    if (eng::RectTransform* m = mainRoot.get()) m->gameObject()->SetActive(true);
    StartScale(1, Ease::OutBack, false);
    // Hide() disabled it, so each Show() has to enable it again.
    if (eng::Button* b = bgClose.get()) b->SetEnabled(true);
    if (PanelStack* s = UIManager::Stack()) s->Push(this, this);
}

void BasePanelV2::Hide() {
    if (eng::Button* b = bgClose.get()) b->SetEnabled(false);
    if (PanelStack* s = UIManager::Stack()) s->Remove(this);
    // Stays last: without an aniRoot it runs the hide callback immediately, and if that shows the
    // panel again, the removal above must already be done.
    StartScale(0, Ease::InBack, true);
}

void BasePanelV2::StartScale(float to, Ease ease, bool hiding) {
    // Ends the previous tween before anything else. A shrink left running would work against the
    // new growth and switch mainRoot off when it completed.
    tw.Kill();
    tw = {};
    eng::RectTransform* a = aniRoot.get();
    if (!a) {
        // Nothing to animate: the state changes at once.
        if (hiding) {
            if (eng::RectTransform* m = mainRoot.get()) m->gameObject()->SetActive(false);
            // Calls a copy, so the callback can replace panelHideEvent while it runs.
            if (BtnEventCallBack cb = panelHideEvent) cb();
        }
        return;
    }
    tw = eng::Tweens::Scale(a->transform(), to, aniDurTime).SetEase(ease).SetOwner(this);
    // Only a hide gets a completion step; after growing, mainRoot simply stays active.
    if (hiding)
        tw.OnComplete([this] {
            if (eng::RectTransform* m = mainRoot.get()) m->gameObject()->SetActive(false);
            if (BtnEventCallBack cb = panelHideEvent) cb();
        });
}

void BasePanelV2::SetAsFirst() {
    if (eng::RectTransform* r = CurRectTransform()) r->transform()->SetAsFirstSibling();
}

void BasePanelV2::SetAsLast() {
    if (eng::RectTransform* r = CurRectTransform()) r->transform()->SetAsLastSibling();
}

// Still true while the panel shrinks, because mainRoot goes inactive only at the end. A panel
// without a mainRoot never counts as shown.
bool BasePanelV2::IsShow() const {
    const eng::RectTransform* m = mainRoot.get();
    return m && m->gameObject()->activeSelf();
}

eng::RectTransform* BasePanelV2::CurRectTransform() {
    if (!curRectTransform) curRectTransform = gameObject()->GetComponent<eng::RectTransform>();
    return curRectTransform.get();
}

TARVO_REGISTER(RegisterBasePanelV2) {
    // Show has two overloads, so the cast is needed to name the one without parameters.
    eng::TypeBuilder<BasePanelV2>("BasePanelV2")
        .Doc("Base of panels that pop in and out with a scale animation.")
        .Field("mainRoot", &BasePanelV2::mainRoot)
        .Field("aniRoot", &BasePanelV2::aniRoot)
        .Field("btnClose", &BasePanelV2::btnClose)
        .Field("bgClose", &BasePanelV2::bgClose)
        .Field("aniDurTime", &BasePanelV2::aniDurTime)
        .Method<static_cast<void (BasePanelV2::*)()>(&BasePanelV2::Show)>("Show")
        .Method<&BasePanelV2::Hide>("Hide")
        .Method<&BasePanelV2::SetAsFirst>("SetAsFirst")
        .Method<&BasePanelV2::SetAsLast>("SetAsLast");
}
