/*
 * Fills a scrolling-free list of achievements from the controller's data, one row per entry. Init
 * hides the panel and its row template; Show then refreshes the rows, clears the controller's
 * new-achievement flag and has the start panel update its red point. Rows are matched to data by
 * index and kept between openings, so a refresh creates just the rows that are still lacking.
 */
#include "ui/AchievementPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "ui/GamePanelUtil.h"
#include "ui/StartPanel.h"

namespace {
std::string Count(int a, int b) { return "(" + std::to_string(a) + "/" + std::to_string(b) + ")"; }
}  // namespace

void AchievementItem::Init(const AchievementData& ad) {
    if (eng::Text* t = nameText.get()) t->text = ad.nameStr;
    if (eng::Text* t = conditionText.get()) t->text = ad.conditionStr;
    if (eng::Image* i = progressImage.get())
        i->SetFillAmount(ad.conditionValue != 0 ? float(ad.curValue) / float(ad.conditionValue) : 0.0f);
    if (eng::Text* t = progressText.get()) t->text = Count(ad.curValue, ad.conditionValue);
    // White is set explicitly, so a reused row does not keep the gold of an earlier state.
    if (eng::Image* i = achievementImage.get())
        i->color = ad.isComplete ? eng::Color{1, 0.92156863f, 0.015686275f, 1} : eng::Color{1, 1, 1, 1};
}

void AchievementPanel::Init() {
    BasePanelUI::Init();
    if (eng::RectTransform* r = rootRect.get()) r->gameObject()->SetActive(false);
    gamepanels::SetActive(itemTemplate.get(), false);
}

void AchievementPanel::Show() {
    BasePanelUI::Show();
    UpdateItems();
    // Cleared before the red point is updated, so that the update comes after the change.
    if (AchievementCtrl* ac = AchievementCtrl::Instance()) ac->SetHaveNew(false);
    if (GameCtrl* gc = GameCtrl::Instance())
        if (StartPanel* sp = gc->startPanel.get()) sp->UpdateRedPoint();
}

void AchievementPanel::UpdateItems() {
    AchievementCtrl* ac = AchievementCtrl::Instance();
    if (!ac) return;
    int complete = 0;
    size_t i = 0;
    for (const AchievementData& ad : ac->dataList) {
        if (i >= achievementItems.size()) {
            AchievementItem* item = CreateLevelItem();
            // Ending here keeps an empty reference out of the row list.
            if (!item) break;
            achievementItems.emplace_back(item);
        }
        // A row that has been destroyed is skipped, but its entry is still counted and keeps its
        // index.
        if (AchievementItem* item = achievementItems[i].get()) item->Init(ad);
        if (ad.isComplete) ++complete;
        ++i;
    }
    if (eng::Text* t = progressText.get()) t->text = Count(complete, int(ac->dataList.size()));
}

AchievementItem* AchievementPanel::CreateLevelItem() {
    eng::GameObject* parent = gridTsf.get();
    AchievementItem* item =
        Util::CreateItem<AchievementItem>(itemTemplate.get(), parent ? parent->transform() : nullptr);
    // The number is taken before the caller appends the row, hence the + 1: the first row is
    // "Achievement1".
    if (item) item->gameObject()->SetName("Achievement" + std::to_string(achievementItems.size() + 1));
    return item;
}

TARVO_REGISTER(RegisterAchievementPanel) {
    eng::TypeBuilder<AchievementItem>("AchievementItem")
        .Doc("A row of the achievement list.")
        .Field("nameText", &AchievementItem::nameText)
        .Field("conditionText", &AchievementItem::conditionText)
        .Field("progressText", &AchievementItem::progressText)
        .Field("progressImage", &AchievementItem::progressImage)
        .Field("achievementImage", &AchievementItem::achievementImage);
    // Show has overloads, because the class also brings in those of its base; the cast picks the
    // one without arguments.
    eng::TypeBuilder<AchievementPanel>("AchievementPanel")
        .Base<BasePanelUI>()
        .Doc("List of all achievements with their progress.")
        .Field("progressText", &AchievementPanel::progressText)
        .Field("gridTsf", &AchievementPanel::gridTsf)
        .Field("itemTemplate", &AchievementPanel::itemTemplate)
        .Field("achievementItems", &AchievementPanel::achievementItems)
        .Method<static_cast<void (AchievementPanel::*)()>(&AchievementPanel::Show)>("Show")
        .Method<&AchievementPanel::UpdateItems>("UpdateItems");
}
