#pragma once
// Base of every panel: a fixed object of the UI canvas whose visual root (`rootRect`) is switched on to
// show it and off to hide it. The component sits on an always-active object, so that it starts (and
// wires its buttons) with the scene even when the scene lays the panel out hidden.
//
// Derived panels that override Show() add `using BasePanelUI::Show;` to keep Show(onHideCallBack).
#include <functional>

#include "engine/core/Component.h"
#include "ui/PanelStack.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

class BasePanelUI : public eng::Component, public StackedPanel {
public:
    using BtnEventCallBack = std::function<void()>;

    eng::Ref<eng::RectTransform> rootRect;  // its object's own active flag is the shown state
    eng::Ref<eng::Button> closeBtn;         // may be empty; pressing it hides the panel
    eng::Ref<eng::RectTransform> curRectTransform;
    BtnEventCallBack panelHideEvent;  // called at every hide until replaced

    // Fills the panel's localized labels (ui/PanelText.h); derived panels call the base.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Registers the panel with the UI manager, then Init().
    void Start() override;
    void OnDestroy() override;

    // Once, when the component starts: wires the buttons.
    virtual void Init();
    // The base adds Hide() to closeBtn's click; derived panels call it first, then wire their own.
    virtual void BtnEvent();
    // Show(), then keeps the callback for every later hide.
    virtual void Show(BtnEventCallBack onHideCallBack);
    virtual void Show();
    // Root inactive, then the stored hide callback.
    virtual void Hide();
    // Root inactive and released for good; the hide callback is not called.
    virtual void OnClose();
    // Destroys the panel's object.
    virtual void OnRealse();

    void SetAsFirst();
    void SetAsLast();
    // The root's own active flag (parents not considered).
    bool IsShow() const;
    eng::RectTransform* CurRectTransform();

    // On the open panels' stack: Back hides the panel by default. Fly tips stay off the stack.
    bool StackOpen() const override { return IsShow(); }
    bool OnBack() override;
    virtual bool OnStack() const { return true; }
};
