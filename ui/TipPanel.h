#pragma once
// The level's tip. Locked until the player has watched one rewarded video for the level; after that
// the text shows every time, with a skip (the level counts as won) and, once unlocked, a watch button
// that plays the level's own solution as a demonstration. Opening the panel does not pause the level.
#include <map>
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class TipPanel : public BasePanelUI {
public:
    static constexpr const char* kVideoTable = "Config/Walkthroughs";  // .json below the assets folder

    eng::Ref<eng::Text> tipText;  // empty while locked
    std::string tipStr;           // the text passed to the last Show
    eng::Ref<eng::Button> adsButton;
    eng::Ref<eng::GameObject> lockObj;
    eng::Ref<eng::Button> skipButton;
    eng::Ref<eng::Button> videoButton;  // outside walkthrough video, simplified Chinese only
    eng::Ref<eng::Button> watchButton;  // the level's own solution, played in the level
    bool isGetTip = false;
    std::string videoStr;
    std::map<std::string, std::string> videoDic;  // level asset name -> walkthrough video reference

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    // Shows the panel for the current level with `tip` as its text once unlocked.
    void Show(const std::string& tip);
    // Reads the walkthrough table from its settings file (missing file: empty table).
    void InitVideoUrl();

    void OnAdsButton();
    void OnSkipButton();
    void OnVideoButton();
    void OnWatchButton();

    // The walkthrough page of `videoStr`: the video site's address + "/video/" + the reference.
    std::string VideoUrl() const;
    // Reads a walkthrough table: an object "videos" of asset name -> reference. Problems are logged
    // naming the file and the field; entries that are not strings are left out.
    static std::map<std::string, std::string> ParseVideoTable(const std::string& text, const std::string& file);

private:
    int shownLevelId_ = 0;  // the level the panel was last shown for
};
