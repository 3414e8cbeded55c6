/*
 * Switches a panel's root object on and off and keeps the stack of open panels in step. Start
 * leads through Init to the virtual BtnEvent, where derived panels add their buttons. Show pushes
 * the panel; Hide and OnClose remove it, and OnDestroy does so too for a panel destroyed while
 * open. The stack may be null, so it is checked at each use.
 */
#include "ui/BasePanelUI.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "ui/PanelText.h"
#include "ui/UIManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void BasePanelUI::Awake() { ApplyPanelTexts(gameObject()); }
void BasePanelUI::OnEnable() { ListenForLanguageChange(this, true); }
void BasePanelUI::OnDisable() { ListenForLanguageChange(this, false); }

void BasePanelUI::Start() {
    // Panels that stay off the stack are not registered either, but still get their Init.
    if (OnStack()) UIManager::RegisterPanel(this);
    Init();
}

void BasePanelUI::OnDestroy() {
    if (PanelStack* s = UIManager::Stack()) s->Remove(this);
}

void BasePanelUI::Init() { BtnEvent(); }

void BasePanelUI::BtnEvent() {
    if (eng::Button* b = closeBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&BasePanelUI::Hide>(this));
}

// Calls the virtual Show(), so an override in a derived panel runs here too. A plain Show() leaves
// an earlier callback in place.
void BasePanelUI::Show(BtnEventCallBack onHideCallBack) {
    Show();
    panelHideEvent = std::move(onHideCallBack);
}

void BasePanelUI::Show() {
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(true);
    if (PanelStack* s = OnStack() ? UIManager::Stack() : nullptr) s->Push(this, this);
}

void BasePanelUI::Hide() {
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
    if (PanelStack* s = UIManager::Stack()) s->Remove(this);
    // Comes last, with the root off and the panel off the stack, so a callback that shows this
    // panel again is not undone here.
    if (panelHideEvent) {
        BtnEventCallBack cb = panelHideEvent;  // the callback may replace itself
        cb();
    }
}

void BasePanelUI::OnClose() {
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
    if (PanelStack* s = UIManager::Stack()) s->Remove(this);
    OnRealse();
}

void BasePanelUI::OnRealse() { eng::W().Destroy(gameObject()); }

bool BasePanelUI::OnBack() {
    Hide();
    return true;
}

void BasePanelUI::SetAsFirst() {
    if (eng::RectTransform* r = CurRectTransform()) r->transform()->SetAsFirstSibling();
}

void BasePanelUI::SetAsLast() {
    if (eng::RectTransform* r = CurRectTransform()) r->transform()->SetAsLastSibling();
}

bool BasePanelUI::IsShow() const {
    const eng::RectTransform* r = rootRect.get();
    return r && r->gameObject()->activeSelf();
}

// Looked up on first use and then kept. The result can be null, which SetAsFirst and SetAsLast
// check.
eng::RectTransform* BasePanelUI::CurRectTransform() {
    if (!curRectTransform) curRectTransform = gameObject()->GetComponent<eng::RectTransform>();
    return curRectTransform.get();
}

TARVO_REGISTER(RegisterBasePanelUI) {
    eng::TypeBuilder<BasePanelUI>("BasePanelUI")
        .Doc("Base of every panel: shows and hides its root.")
        .Field("rootRect", &BasePanelUI::rootRect)
        .Field("closeBtn", &BasePanelUI::closeBtn)
        .Method<static_cast<void (BasePanelUI::*)()>(&BasePanelUI::Show)>("Show")
        .Method<&BasePanelUI::Hide>("Hide")
        .Method<&BasePanelUI::OnClose>("OnClose")
        .Method<&BasePanelUI::SetAsFirst>("SetAsFirst")
        .Method<&BasePanelUI::SetAsLast>("SetAsLast");
}
