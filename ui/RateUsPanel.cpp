/*
 * Holds several small panels and a scene button, each wiring its button to one outside action. The
 * rating prompt goes through Main to the store page, and the chat-group buttons go through Util.
 * The loading panel instead ties a spinner animation to its own Show and Hide.
 */
#include "ui/RateUsPanel.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "ui/ImageFrameAnimation.h"
#include "shell/Main.h"
#include "ui/GamePanelUtil.h"

namespace {
void Wire(const eng::Ref<eng::Button>& b, eng::Delegate<void()> d) {
    if (eng::Button* btn = b.get()) btn->onClick.AddListener(d);
}
}  // namespace

void RateUsPanel::Show() {
    // Set at each showing, so the prompt follows the language in use at that moment.
    if (eng::Text* t = contentText.get()) t->text = gamepanels::Loc("ui_rate_us_prompt", "留下你的宝贵意见");
    BasePanelUI::Show();
}

void RateUsPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    Wire(rateButton, eng::Delegate<void()>::Make<&RateUsPanel::OnRateButton>(this));
}

void RateUsPanel::OnRateButton() {
    // The scene search below needs a world, so the press does nothing without one.
    if (!eng::World::Exists()) return;
    if (Main* m = Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) m->OpenCurGameOnMarket(false);
}

void JoinUsPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    Wire(buttonQQ, eng::Delegate<void()>::Make<&JoinUsPanel::OnQQButton>(this));
}

void JoinUsPanel::OnQQButton() { Util::OpenURL(UrlConfig::Get(UrlConfig::QQGroup)); }

void JoinQQ::Start() {
    if (eng::Button* b = btn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&JoinQQ::OnPress>(this));
}

// Goes through a Util call of its own, unlike JoinUsPanel, which opens the address from the
// settings.
void JoinQQ::OnPress() { Util::JionQQ(); }

// Calls the plain Show first, so the spinner starts here too; that plain Show leaves the previous
// tip in place.
void LoadingPanel::Show(const std::string& tip) {
    Show();
    SetAsLast();
    if (eng::Text* t = loadingTip.get()) t->text = tip;
}

void LoadingPanel::Show() {
    BasePanelUI::Show();
    if (ImageFrameAnimation* a = spinner.get()) a->Show();
}

// The reverse of Show: the spinner is stopped while the panel is still up, then the panel goes.
void LoadingPanel::Hide() {
    if (ImageFrameAnimation* a = spinner.get()) a->Hide();
    BasePanelUI::Hide();
}

TARVO_REGISTER(RegisterSmallPanels) {
    eng::TypeBuilder<RateUsPanel>("RateUsPanel")
        .Base<BasePanelUI>()
        .Doc("The rating prompt: opens this game's store page.")
        .Field("rateButton", &RateUsPanel::rateButton)
        .Field("contentText", &RateUsPanel::contentText);
    eng::TypeBuilder<JoinUsPanel>("JoinUsPanel")
        .Base<BasePanelUI>()
        .Doc("Invitation to the studio's chat group.")
        .Field("buttonQQ", &JoinUsPanel::buttonQQ);
    eng::TypeBuilder<JoinQQ>("JoinQQ").Doc("A button that opens the studio's chat group.").Field("btn", &JoinQQ::btn);
    eng::TypeBuilder<LoadingPanel>("LoadingPanel")
        .Base<BasePanelUI>()
        .Doc("The loading indicator, on top, with a tip.")
        .Field("loadingTip", &LoadingPanel::loadingTip)
        .Field("spinner", &LoadingPanel::spinner);
    // Registered without fields, as the class adds none to its base.
    eng::TypeBuilder<FcmPanel>("FcmPanel").Base<BasePanelUI>().Doc("The healthy-play notice; its text is the scene's.");
}
