/*
 * Turns names inside a label into tappable coloured spans and uses them for the consent question.
 * Entries are queued with OnClick, and AddListeners then finds them in the plain text and rewrites
 * the label with colour tags. A tap goes from OnPointerClick to EntryAt, which lays the text out
 * again and recognises the tapped entry by the colour of the glyph under the point. PrivacyUI
 * fills in the game title, queues the two document names, stores the caller's callbacks and shows
 * itself on top. The label text has to be final before AddListeners runs, because spans are byte
 * offsets into it.
 */
#include "ui/PrivacyUI.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/UrlConfig.h"
#include "shell/Main.h"
#include "ui/GamePanelUtil.h"
#include "ui/PolicyPanel.h"

// ---------------------------------------------------------------- PrivacyHyperText

eng::Text* PrivacyHyperText::Label() { return gameObject()->GetComponent<eng::Text>(); }

void PrivacyHyperText::OnClick(const std::string& clickStr, std::function<void(const std::string&)> onClick) {
    eng::Text* t = Label();
    OnClick(clickStr, t ? t->color : eng::Color{}, std::move(onClick));
}

// Queues the entry without touching the label; the span appears and reacts at the next
// AddListeners.
void PrivacyHyperText::OnClick(const std::string& clickStr, eng::Color color,
                               std::function<void(const std::string&)> onClick) {
    if (clickStr.empty() || !onClick) return;
    entries.push_back({clickStr, color, std::move(onClick)});
}

// The step is the entry's index, so entries that share a base colour still differ. With blue 0.86,
// round(219.3) gives 219 for entry 0 and 220 for entry 1. Where adding would pass 255 the step
// goes down instead: blue 255 gives 254 for entry 1. AddListeners and EntryAt must both take the
// colour from here, or taps stop matching.
eng::Color PrivacyHyperText::SpanColor(size_t entry) const {
    eng::Color c = entries[entry].Color;
    // Equal colours stay apart in the laid-out glyphs: each entry moves blue by its own 1/255 step.
    float b = std::round(c.b * 255);
    b = b + float(entry) <= 255 ? b + float(entry) : b - float(entry);
    c.b = b / 255;
    return c;
}

void PrivacyHyperText::AddListeners() {
    eng::Text* t = Label();
    if (!t) return;
    // With spans already shown the label holds colour tags, so the plain text kept from the
    // earlier call is used instead of reading it back.
    if (ranges_.empty()) plain_ = t->text;
    ranges_.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = plain_.find(entries[i].ClickStr);
        // An entry whose text is not in the label gets no range, so it is neither coloured nor
        // tappable.
        if (at != std::string::npos) ranges_.push_back({at, entries[i].ClickStr.size(), i});
    }
    // A sorted copy, since the text is rebuilt from left to right while the entries may have been
    // added in another order.
    std::vector<Range> byStart = ranges_;
    std::sort(byStart.begin(), byStart.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    std::string shown;
    size_t pos = 0;
    // For "Read A or B" with spans A and B, the ranges start at 5 and 10. The loop copies bytes 0
    // to 4, writes the tagged A, moves pos to 6, copies " or ", writes the tagged B and leaves pos
    // at 11. The tail after the loop is then empty.
    for (const Range& r : byStart) {
        if (r.start < pos) continue;  // overlaps an earlier span: left plain
        eng::Color c = SpanColor(r.entry);
        shown += plain_.substr(pos, r.start - pos);
        shown += "<color=" + gamepanels::ColorHex(c.r, c.g, c.b) + ">" + plain_.substr(r.start, r.length) + "</color>";
        pos = r.start + r.length;
    }
    shown += plain_.substr(pos);
    t->text = shown;
}

void PrivacyHyperText::RemoveListeners() {
    // Without ranges the label was not given tags and plain_ may be from an earlier text, so the
    // label is left alone.
    if (eng::Text* t = Label(); t && !ranges_.empty()) t->text = plain_;
    ranges_.clear();
    entries.clear();
}

// Repeats the label's layout with its own font size, spacing, alignment, wrapping and box, so that
// the glyph boxes fall where the text is drawn. These settings have to follow the label's, or taps
// miss. The first glyph in layout order that contains the point and has an entry's colour decides.
int PrivacyHyperText::EntryAt(eng::Vec2 local) {
    eng::Text* t = Label();
    auto* rt = gameObject()->GetComponent<eng::RectTransform>();
    if (!t || !rt || ranges_.empty()) return -1;
    const eng::UIRect r = rt->rect();
    eng::TextSettings ts;
    ts.fontSize = t->fontSize;
    ts.lineSpacing = t->lineSpacing;
    ts.anchor = t->alignment;
    ts.richText = t->supportRichText;
    ts.wrap = t->horizontalOverflow == eng::HorizontalWrapMode::Wrap;
    ts.boxWidth = r.width;
    ts.boxHeight = r.height;
    auto layout = eng::Fonts::Layout(t->text, ts);
    // A finger is wider than a letter: a little slack around each glyph.
    const float slack = float(t->fontSize) * 0.25f;
    // Glyph positions count down from the top edge, while local y grows upward, hence the
    // subtraction from top below.
    const float top = r.y + r.height;
    for (const eng::LaidGlyph& g : layout->glyphs) {
        if (!g.ownColor) continue;
        const float x0 = r.x + g.x - slack, x1 = r.x + g.x + g.w + slack;
        const float y1 = top - g.y + slack, y0 = top - g.y - g.h - slack;
        if (local.x < x0 || local.x > x1 || local.y < y0 || local.y > y1) continue;
        for (const Range& range : ranges_) {
            // Half a 1/255 step absorbs rounding in the colour tags yet keeps neighbouring
            // entries, one full step apart, distinct.
            eng::Color c = SpanColor(range.entry);
            if (std::abs(g.color.r - c.r) < 0.5f / 255 && std::abs(g.color.g - c.g) < 0.5f / 255 &&
                std::abs(g.color.b - c.b) < 0.5f / 255)
                return int(range.entry);
        }
    }
    return -1;
}

void PrivacyHyperText::OnPointerClick(const eng::PointerEventData& e) {
    auto* rt = gameObject()->GetComponent<eng::RectTransform>();
    eng::Vec2 local;
    if (!rt || !rt->ScreenToLocal(e.position, local)) return;
    int i = EntryAt(local);
    if (i < 0) return;
    // Copied first: the callback may change the entries.
    Entry entry = entries[size_t(i)];
    entry.Callback(entry.ClickStr);
}

// ---------------------------------------------------------------- PrivacyUI

std::string PrivacyUI::PrivacySpan() {
    // AddListeners looks for this string exactly, so it has to equal the wording in the label,
    // brackets included.
    std::string name = gamepanels::Loc("ui_privacy", "隐私政策");
    return Localization::IsChinese(Localization::CurrentLanguage()) ? "《" + name + "》" : name;
}

std::string PrivacyUI::AgreementSpan() {
    std::string name = gamepanels::Loc("ui_user_agreement", "用户协议");
    return Localization::IsChinese(Localization::CurrentLanguage()) ? "《" + name + "》" : name;
}

void PrivacyUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = okButton.get()) b->onClick.AddListener(D::Make<&PrivacyUI::OnOk>(this));
    if (eng::Button* b = cancelButton.get()) b->onClick.AddListener(D::Make<&PrivacyUI::OnCancel>(this));
}

// The order matters: old spans are removed first so that the title is replaced in plain text, and
// new spans are added after that, when the offsets are final. An empty `ok` or `cancel` keeps the
// button's present text.
void PrivacyUI::ShowPrivacyUI(const std::string& ok, const std::string& cancel, BtnEventCallBack _okCallBack,
                              BtnEventCallBack _cancelCallBack) {
    PrivacyHyperText* h = hyperText.get();
    if (h) h->RemoveListeners();
    if (eng::Text* t = privacyText.get()) {
        const std::string key = "GameName";
        // Without a world there is no scene to search; without a Main or a current game the title
        // comes from the language table.
        Main* m = eng::World::Exists() ? (Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) : nullptr;
        const VeskGameData* cur = m ? m->GetCurVeskGameData() : nullptr;
        const std::string title = cur ? cur->GameName() : gamepanels::Loc("gamename", "Tarvo");
        // The search resumes after the inserted title, so a title that itself contains the key
        // cannot make the loop run forever.
        for (size_t at = t->text.find(key); at != std::string::npos; at = t->text.find(key, at + title.size()))
            t->text.replace(at, key.size(), title);
    }
    if (h) {
        // The address is looked up when the name is tapped, not when the question is shown.
        h->OnClick(PrivacySpan(), hyperColor,
                   [](const std::string&) { PolicyPanel::Open(PolicyPanel::Document::Privacy, UrlConfig::Get(UrlConfig::PrivacyUrl)); });
        h->OnClick(AgreementSpan(), hyperColor, [](const std::string&) {
            PolicyPanel::Open(PolicyPanel::Document::UserAgreement, UrlConfig::Get(UrlConfig::UserAgreementUrl));
        });
        h->AddListeners();
    }
    OKCallBack = std::move(_okCallBack);
    CancelCallBack = std::move(_cancelCallBack);
    if (eng::Text* t = okText.get(); t && !ok.empty()) t->text = ok;
    if (eng::Text* t = cancelText.get(); t && !cancel.empty()) t->text = cancel;
    BasePanelUI::Show();
    SetAsLast();
}

void PrivacyUI::OnOk() {
    gamepanels::PlayClick();
    // The callback runs while the panel is still shown; hiding comes after it.
    if (OKCallBack) OKCallBack();
    Hide();
}

void PrivacyUI::OnCancel() {
    gamepanels::PlayClick();
    if (CancelCallBack) CancelCallBack();
}

TARVO_REGISTER(RegisterPrivacyUI) {
    // No fields are registered for the label: its entries are supplied in code by ShowPrivacyUI.
    eng::TypeBuilder<PrivacyHyperText>("PrivacyHyperText").Doc("A label whose named spans are clickable.");
    eng::TypeBuilder<PrivacyUI>("PrivacyUI")
        .Base<BasePanelUI>()
        .Doc("The consent question with clickable policy names, agree and refuse.")
        .Field("hyperText", &PrivacyUI::hyperText)
        .Field("hyperColor", &PrivacyUI::hyperColor)
        .Field("privacyText", &PrivacyUI::privacyText)
        .Field("okButton", &PrivacyUI::okButton)
        .Field("okText", &PrivacyUI::okText)
        .Field("cancelButton", &PrivacyUI::cancelButton)
        .Field("cancelText", &PrivacyUI::cancelText);
}
