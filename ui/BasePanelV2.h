#pragma once
// Base of panels that pop up: `aniRoot` grows from 0 to 1 (back-out ease) when shown and shrinks back
// (back-in) when hidden; `mainRoot` goes inactive and the hide callback runs once the shrink ends.
// A Show() during the shrink grows the panel back from where it is, and the callback is not called.
//
// Derived panels that override Show() add `using BasePanelV2::Show;` to keep Show(onHideCallBack).
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "ui/PanelStack.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

class BasePanelV2 : public eng::Component, public StackedPanel {
public:
    using BtnEventCallBack = std::function<void()>;

    BtnEventCallBack panelHideEvent;  // called when the hide animation has finished
    eng::Ref<eng::RectTransform> mainRoot;  // its active flag is the shown state
    eng::Ref<eng::RectTransform> aniRoot;   // the part that is scaled
    eng::Ref<eng::Button> btnClose;         // not wired by the base
    eng::Ref<eng::Button> bgClose;          // may be empty; enabled while shown
    eng::Ref<eng::RectTransform> curRectTransform;
    eng::Tween tw;  // the running scale tween
    float aniDurTime = 0.3f;

    // Fills the panel's localized labels (ui/PanelText.h); derived panels call the base.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Registers the panel with the UI manager, then Init().
    void Start() override;
    void OnDestroy() override;

    // Once, when the component starts: BtnEvent(), then aniRoot's scale to zero.
    virtual void Init();
    virtual void BtnEvent() {}
    virtual void Show(BtnEventCallBack onHideCallBack);
    virtual void Show();
    virtual void Hide();

    void SetAsFirst();
    void SetAsLast();
    bool IsShow() const;
    float AniDurTime() const { return aniDurTime; }
    void SetAniDurTime(float t) { aniDurTime = t; }
    eng::RectTransform* CurRectTransform();

    // On the open panels' stack from Show() to the start of Hide(); Back hides it by default.
    bool StackOpen() const override { return IsShow(); }
    bool OnBack() override;

private:
    void StartScale(float to, eng::Ease ease, bool hiding);
};
