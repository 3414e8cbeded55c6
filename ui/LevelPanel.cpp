/*
 * Shows the levels of one type in a grid of pooled buttons. Show stores the type, lets
 * levelgrid::Fill set up the items and then shows the panel. Hide switches off each pooled item,
 * which Fill relies on when the next list is shorter. The main button leads back to the start
 * panel.
 */
#include "ui/LevelPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameCtrl.h"
#include "ui/GamePanelUtil.h"
#include "ui/LevelItem.h"
#include "ui/StartPanel.h"

void LevelPanel::Init() {
    BasePanelUI::Init();
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
    // The template only serves to be copied; Init of a LevelItem switches its own copy on.
    gamepanels::SetActive(levelItemTemplate.get(), false);
}

void LevelPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = buttonMain.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&LevelPanel::OnMainButton>(this));
}

void LevelPanel::OnMainButton() {
    gamepanels::PlayClick();
    if (GameCtrl* gc = GameCtrl::Instance())
        if (StartPanel* sp = gc->startPanel.get()) sp->Show();
    // Runs even when there is no controller or start panel to return to.
    Hide();
}

void LevelPanel::Show(LevelType _lt) {
    // Must be set before UpdateLevelItems, which takes the type from this member.
    levelType = _lt;
    if (GameCtrl* gc = GameCtrl::Instance())
        if (eng::Text* t = levelTypeText.get()) t->text = gc->GetLevelTypeDesc(_lt);
    UpdateLevelItems();
    BasePanelUI::Show();
}

void LevelPanel::Hide() {
    // The items stay in levelItems for reuse. After 20 levels and then a type with 12, items 13 to
    // 20 remain off because of this loop.
    for (auto& r : levelItems)
        if (LevelItem* item = r.get()) item->gameObject()->SetActive(false);
    BasePanelUI::Hide();
}

void LevelPanel::UpdateLevelItems() { levelgrid::Fill(levelItems, levelType, levelItemTemplate.get(), gridTsf.get()); }

// Only creates the item, named after the current pool size; adding it to levelItems is up to the
// caller.
LevelItem* LevelPanel::CreateLevelItem() {
    return levelgrid::CreateItem(levelItems.size(), levelItemTemplate.get(), gridTsf.get());
}

// Show is registered through a cast that picks the form taking a LevelType.
TARVO_REGISTER(RegisterLevelPanel) {
    eng::TypeBuilder<LevelPanel>("LevelPanel")
        .Base<BasePanelUI>()
        .Doc("Stand-alone level grid of one level type.")
        .Field("levelTypeText", &LevelPanel::levelTypeText)
        .Field("buttonMain", &LevelPanel::buttonMain)
        .Field("gridTsf", &LevelPanel::gridTsf)
        .Field("levelItems", &LevelPanel::levelItems)
        .Field("levelItemTemplate", &LevelPanel::levelItemTemplate)
        .Field("levelType", &LevelPanel::levelType)
        .Method<static_cast<void (LevelPanel::*)(LevelType)>(&LevelPanel::Show)>("Show")
        .Method<&LevelPanel::Hide>("Hide")
        .Method<&LevelPanel::UpdateLevelItems>("UpdateLevelItems");
}
