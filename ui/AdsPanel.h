#pragma once
// The cross-promotion slideshow: one picture per row of the UI manager's promotion rows, stepped with
// the left and right buttons (wrapping), and a button that opens the shown row's page or chat group.
// It closes for good after that button, so it shows at most once per run.
#include <vector>

#include "ui/AdsPanelData.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}
class BackgroundFitter;

class AdsPanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> leftButton, rightButton, freePlayButton;
    eng::Ref<eng::Text> freeButtonText;
    eng::Ref<BackgroundFitter> background;
    std::vector<AdsPanelData> data;
    int curIndex = 0;

    void BtnEvent() override;
    // Shows a random row; nothing without rows.
    void ShowAds();
    // Shows row `index` when there is one.
    void UpdateBackground(int index);
    void UpdateFreeButton(int index);
    void ShowNext();
    void ShowPrevious();
    void FreePlayBtnClick();
};
