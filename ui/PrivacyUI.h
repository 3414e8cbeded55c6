#pragma once
// The consent question before the ad services start: a text whose two policy names are clickable
// (each opens its document), an agree and a refuse button. Refusing leaves the question open; what it
// does besides is the caller's.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

// A label with clickable spans: each entry's text, at its first occurrence, is drawn in the entry's
// colour and calls the entry's callback when tapped.
class PrivacyHyperText : public eng::Component, public eng::IPointerClickHandler {
public:
    struct Entry {
        std::string ClickStr;
        eng::Color Color;
        std::function<void(const std::string&)> Callback;
    };
    struct Range {
        size_t start = 0, length = 0;  // bytes of the plain text
        size_t entry = 0;
    };
    std::vector<Entry> entries;

    // With the label's own colour.
    void OnClick(const std::string& clickStr, std::function<void(const std::string&)> onClick);
    // Adds an entry when `clickStr` is not empty and `onClick` is set.
    void OnClick(const std::string& clickStr, eng::Color color, std::function<void(const std::string&)> onClick);
    // Takes the label's current text as the plain text, finds each entry's first occurrence and shows
    // the spans in their colours.
    void AddListeners();
    // Forgets the spans and the entries; the label shows its plain text again.
    void RemoveListeners();
    const std::vector<Range>& ranges() const { return ranges_; }
    const std::string& plainText() const { return plain_; }

    // The entry under a point of the label (local units, the rect's own space); -1 for none.
    int EntryAt(eng::Vec2 local);
    void OnPointerClick(const eng::PointerEventData& e) override;

private:
    eng::Text* Label();
    eng::Color SpanColor(size_t entry) const;  // the entry's colour, told apart by a step of blue
    std::string plain_;
    std::vector<Range> ranges_;
};

class PrivacyUI : public BasePanelUI {
public:
    static constexpr const char* privacyStr = "《隐私政策》";
    static constexpr const char* userAgreementStr = "《用户协议》";

    eng::Ref<PrivacyHyperText> hyperText;
    eng::Color hyperColor{0.16f, 0.47f, 0.86f, 1};
    eng::Ref<eng::Text> privacyText;
    eng::Ref<eng::Button> okButton, cancelButton;
    eng::Ref<eng::Text> okText, cancelText;
    BtnEventCallBack OKCallBack, CancelCallBack;

    // The refuse button answers instead.
    bool OnBack() override { return true; }
    void BtnEvent() override;
    void ShowPrivacyUI(const std::string& ok, const std::string& cancel, BtnEventCallBack _okCallBack,
                       BtnEventCallBack _cancelCallBack);
    void OnOk();
    void OnCancel();
    // The clickable names of the two documents in the current language ("《隐私政策》" in Chinese).
    static std::string PrivacySpan();
    static std::string AgreementSpan();
};
