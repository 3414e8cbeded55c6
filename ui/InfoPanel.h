#pragma once
// The information panel: deleting the saved game (after a yes/no question) and the chat-group link.
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class InfoPanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> buttonReset;
    eng::Ref<eng::Button> buttonQQ;  // hidden on Google Play
    eng::Ref<eng::Text> ideaText;    // the scene's own words; code leaves it alone

    void BtnEvent() override;
    // Asks whether to delete the saved game; deleting needs the box's OK.
    void OnInfoBtnClick();
    void OnQQBtnClick();
    // Level unlocks and stars back to a new game's, every achievement back to zero. The language,
    // sound settings, user id and the other stored choices stay.
    static void DeleteSavedGame();
};
