#pragma once
// The game's own privacy policy and user agreement, read in the game in a scrolling text; the web
// version (an address from the settings) opens from its button when one is configured.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

class PolicyPanel : public BasePanelUI {
public:
    enum class Document { Privacy, UserAgreement };

    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Text> bodyText;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::Button> webButton;  // hidden when the document has no address

    using BasePanelUI::Show;
    void BtnEvent() override;
    // Shows `doc` from its top, above every other panel; `url` is its web version (may be empty).
    void ShowDocument(Document doc, const std::string& url);
    void OnWebButton();
    // Makes the scrolled content as tall as the wrapped text.
    void FitContent();

    // Shows `doc` in the scene's reader; without one, opens `url` in the browser.
    static void Open(Document doc, const std::string& url);
    // Language-table keys of a document's title and text.
    static const char* TitleKey(Document doc);
    static const char* TextKey(Document doc);

    Document shown = Document::Privacy;
    std::string webUrl;
};
