/*
 * Connects the information panel's two buttons. The reset button only asks, through the
 * UIManager's two-button box, and DeleteSavedGame runs from that box's OK; the other button opens
 * the group's address.
 */
#include "ui/InfoPanel.h"

#include "channels/ChannelProfile.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "ui/GamePanelUtil.h"
#include "ui/UIManager.h"

void InfoPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = buttonReset.get()) b->onClick.AddListener(D::Make<&InfoPanel::OnInfoBtnClick>(this));
    if (eng::Button* b = buttonQQ.get()) {
        b->onClick.AddListener(D::Make<&InfoPanel::OnQQBtnClick>(this));
        // The listener is added either way; the channel's profile only decides whether the button
        // can be seen.
        b->gameObject()->SetActive(ChannelProfile::Current().qqButton);
    }
}

void InfoPanel::OnInfoBtnClick() {
    gamepanels::PlayClick();
    UIManager* ui = UIManager::Current();
    // Without a UIManager the question cannot be asked, so nothing is deleted.
    if (!ui) return;
    // The OK callback captures nothing and calls a static method, so it does not depend on this
    // panel still existing. Cancel has no callback.
    ui->ShowTwoBtnBox(gamepanels::Loc("ui_info_delete_question", "是否删除游戏存档"), gamepanels::Loc("ui_delete", "删除"),
                      gamepanels::Loc("ui_cancel", "取消"), [] { DeleteSavedGame(); }, nullptr);
}

void InfoPanel::OnQQBtnClick() {
    gamepanels::PlayClick();
    Util::OpenURL(UrlConfig::Get(UrlConfig::QQGroup));
}

void InfoPanel::DeleteSavedGame() {
    // Each controller is reset only if it already exists, so one missing does not keep the other
    // from being reset.
    if (GameCtrl::HasInstance()) GameCtrl::Instance()->ResetGame();
    if (AchievementCtrl::HasInstance()) AchievementCtrl::Instance()->ResetAll();
}

TARVO_REGISTER(RegisterInfoPanel) {
    eng::TypeBuilder<InfoPanel>("InfoPanel")
        .Base<BasePanelUI>()
        .Doc("Information: delete the saved game, join the chat group.")
        .Field("buttonReset", &InfoPanel::buttonReset)
        .Field("buttonQQ", &InfoPanel::buttonQQ)
        .Field("ideaText", &InfoPanel::ideaText)
        .Method<&InfoPanel::OnInfoBtnClick>("OnInfoBtnClick");
}
