/*
 * Shows levels as buttons and keeps them in a reusable grid. levelgrid::Fill walks the
 * controller's list for one type, creates the items still lacking and calls Init on each. Init
 * stores the level's id and whether it is open, which OnClick later relies on. Since an item may
 * be given another level at any Init, both of its branches set the lock, mark and texts anew.
 */
#include "ui/LevelItem.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "game/GameCtrl.h"
#include "ui/GamePanelUtil.h"

void LevelItem::Start() {
    if (eng::Button* b = button.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&LevelItem::OnClick>(this));
}

void LevelItem::Init(const LevelData* ld, LevelType _lt) {
    GameCtrl* gc = GameCtrl::Instance();
    if (!ld || !gc) return;
    levelId = ld->id;
    levelType = _lt;
    gameObject()->SetActive(true);

    if (eng::Image* bg = bgImage.get()) {
        eng::Color c = gc->GetLevelTypeColor(_lt);
        // Neighbouring buttons alternate in brightness.
        if (levelId % 2 == 0) c = {c.r + 0.1f, c.g + 0.1f, c.b + 0.1f, c.a + 1};
        bg->color = c;
    }

    auto it = gc->maxLevelIdDic.find(_lt);
    // One stored id per type opens all levels up to it: with 7 stored, level 7 is open and 8 is
    // locked. A type without an entry is locked entirely.
    isOpen = it != gc->maxLevelIdDic.end() && it->second >= levelId;
    if (isOpen) {
        // Ids carry an offset per type, so with a base of 100 the level with id 103 reads "3".
        if (eng::Text* t = levelText.get()) t->text = std::to_string(levelId - LevelTypeBase(_lt));
        gamepanels::SetActive(lockObj.get(), false);
        gamepanels::SetActive(passMarkObj.get(), gc->GetLevelStar(levelId) > 0);
        float best = gc->GetClearTime(levelId);
        // A best time of 0 or less means none and shows as "-"; 12.5 shows as "12.5s".
        if (eng::Text* t = clearTimeText.get()) t->text = best > 0 ? gamepanels::SecondsText(best) + "s" : "-";
    } else {
        gamepanels::SetActive(lockObj.get(), true);
        // Clears what an open level may have left on this reused item.
        if (eng::Text* t = levelText.get()) t->text.clear();
        if (eng::Text* t = clearTimeText.get()) t->text.clear();
        gamepanels::SetActive(passMarkObj.get(), false);
    }
    if (eng::Text* t = levelNameText.get()) t->gameObject()->SetActive(false);
}

void LevelItem::OnClick() {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    // Every press starts the level from its beginning, also a press on a locked item.
    gc->curLevelFlagIndex = -1;
    gc->curFlagTime = 0;
    gamepanels::PlayClick();
    // A locked item gets this far, so it still clicks and resets the checkpoint but loads nothing.
    if (!isOpen) return;
    // The callback looks the controller up again and captures nothing, so it stays valid even if
    // this item is gone when the level has loaded.
    gc->LoadLevel(levelId, [] {
        if (GameCtrl* g = GameCtrl::Instance()) g->ShowPlayPanel();
    });
}

LevelItem* levelgrid::CreateItem(size_t n, eng::GameObject* itemTemplate, eng::GameObject* grid) {
    LevelItem* item = Util::CreateItem<LevelItem>(itemTemplate, grid ? grid->transform() : nullptr);
    // Named by place in the grid ("Level1" is the first button of whichever page shows).
    if (item) item->gameObject()->SetName("Level" + std::to_string(n + 1));
    return item;
}

void levelgrid::Fill(std::vector<eng::Ref<LevelItem>>& items, LevelType type, eng::GameObject* itemTemplate, eng::GameObject* grid) {
    GameCtrl* gc = GameCtrl::Instance();
    const GameCtrl::LevelDataList* list = gc ? gc->GetLevelDataList(type) : nullptr;
    // No controller or no levels leaves the pooled items as they were.
    if (!list || list->empty()) return;
    for (size_t i = 0; i < list->size(); ++i) {
        if (i >= items.size()) {
            // Here items.size() equals i, so the new item's name matches its place in the grid.
            LevelItem* item = CreateItem(items.size(), itemTemplate, grid);
            if (!item) return;
            items.emplace_back(item);
        }
        // Items past the end of the list are not touched: with 12 pooled and 10 levels the last
        // two keep their state, so the caller must have hidden them before.
        if (LevelItem* item = items[i].get()) item->Init((*list)[i], type);
    }
}

TARVO_REGISTER(RegisterLevelItem) {
    eng::TypeBuilder<LevelItem>("LevelItem")
        .Doc("A level button of the level grid.")
        .Field("levelType", &LevelItem::levelType)
        .Field("levelId", &LevelItem::levelId)
        .Field("button", &LevelItem::button)
        .Field("levelText", &LevelItem::levelText)
        .Field("lockObj", &LevelItem::lockObj)
        .Field("passMarkObj", &LevelItem::passMarkObj)
        .Field("bgImage", &LevelItem::bgImage)
        .Field("levelNameText", &LevelItem::levelNameText)
        .Field("clearTimeText", &LevelItem::clearTimeText)
        .Field("isOpen", &LevelItem::isOpen)
        .Method<&LevelItem::OnClick>("OnClick");
}
