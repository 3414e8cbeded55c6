/*
 * Shows one of two legal documents in a scrolling text. Open() is the way in: it finds the panel
 * and hands it the document, or opens the web address when there is no panel. ShowDocument() then
 * fills the texts, sizes the scroll content to them and keeps the address for the web button.
 */
#include "ui/PolicyPanel.h"

#include "engine/reflect/Register.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "ui/GamePanelUtil.h"
#include "ui/UIManager.h"

// Anything other than Privacy is treated as the user agreement, here and in TextKey().
const char* PolicyPanel::TitleKey(Document doc) { return doc == Document::Privacy ? "ui_privacy" : "ui_user_agreement"; }
const char* PolicyPanel::TextKey(Document doc) {
    return doc == Document::Privacy ? "policy_privacy_text" : "policy_agreement_text";
}

void PolicyPanel::Open(Document doc, const std::string& url) {
    if (PolicyPanel* p = UIManager::FindPanel<PolicyPanel>()) p->ShowDocument(doc, url);
    else Util::OpenURL(url);
}

void PolicyPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = webButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&PolicyPanel::OnWebButton>(this));
}

void PolicyPanel::ShowDocument(Document doc, const std::string& url) {
    shown = doc;
    webUrl = url;
    BasePanelUI::Show();
    // Moved to the end of its siblings, so it draws over the panel it was opened from.
    SetAsLast();
    if (eng::Text* t = titleText.get()) t->text = gamepanels::Loc(TitleKey(doc));
    if (eng::Text* t = bodyText.get()) t->text = gamepanels::Loc(TextKey(doc));
    // Needs the new body text in place, and must come before the scroll position is set, since
    // that depends on the content's height.
    FitContent();
    // 1 is the top, so a document opens at its beginning even if the last one was left scrolled
    // down.
    if (eng::ScrollRect* s = scrollRect.get()) s->SetVerticalNormalizedPosition(1);
    if (eng::Button* b = webButton.get()) b->gameObject()->SetActive(!webUrl.empty());
}

void PolicyPanel::FitContent() {
    eng::Text* t = bodyText.get();
    eng::ScrollRect* s = scrollRect.get();
    eng::RectTransform* content = s ? s->content.get() : nullptr;
    auto* rt = t ? t->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
    if (!content || !rt) return;
    // The settings repeat those of the label, because a different size, spacing or wrap width
    // would give a height that does not fit the drawn text.
    eng::TextSettings ts;
    ts.fontSize = t->fontSize;
    ts.lineSpacing = t->lineSpacing;
    ts.richText = t->supportRichText;
    ts.wrap = true;
    ts.boxWidth = rt->width();
    // Measures the text without drawing it. With content 500 high around a text box of 460, the
    // insets are 40, so a text 1200 high sets the height to 1240.
    const float textHeight = eng::Fonts::Layout(t->text, ts)->height;
    // The text's own insets inside the content stay as the prefab sets them.
    const float insets = content->height() - rt->height();
    content->SetSizeDelta({content->sizeDelta.x, textHeight + insets});
}

void PolicyPanel::OnWebButton() {
    gamepanels::PlayClick();
    // Uses the address of the last ShowDocument() call; the button is hidden when that was empty.
    Util::OpenURL(webUrl);
}

TARVO_REGISTER(RegisterPolicyPanel) {
    eng::TypeBuilder<PolicyPanel>("PolicyPanel")
        .Base<BasePanelUI>()
        .Doc("The game's privacy policy or user agreement in a scrolling text, with a link to its web version.")
        .Field("titleText", &PolicyPanel::titleText)
        .Field("bodyText", &PolicyPanel::bodyText)
        .Field("scrollRect", &PolicyPanel::scrollRect)
        .Field("webButton", &PolicyPanel::webButton);
}
