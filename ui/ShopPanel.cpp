/*
 * Fills the shop list from the game controller's offers whenever the panel is shown.
 * ShopPanel::Show refreshes the rows before the base class shows the panel; each row copies its
 * offer, writes price and count and wires its buy button. Rows are created from a hidden template,
 * kept in shopItems and reused on later shows.
 */
#include "ui/ShopPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "game/GameCtrl.h"

void ShopItem::Init(const ShopData& _data) {
    data = _data;
    SetPrice(data.price);
    if (eng::Text* t = countText.get()) t->text = "x" + std::to_string(data.count);
    if (eng::Button* b = buyButton.get()) {
        // A reused row is initialised again at each show, so the old listener goes first;
        // otherwise one press would call the handler several times.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(eng::Delegate<void()>::Make<&ShopItem::OnBuyButtonPress>(this));
    }
}

void ShopItem::SetPrice(int price) {
    isFree = price <= 0;
    if (eng::Text* t = priceText.get()) t->text = isFree ? "<color=#FF0000>Ads</color>" : std::to_string(price) + "$";
    if (isFree) gameObject()->SetActive(true);
}

void ShopPanel::Show() {
    UpdateLevelItems();
    BasePanelUI::Show();
}

void ShopPanel::UpdateLevelItems() {
    if (eng::GameObject* t = shopItemTemplate.get()) t->SetActive(false);
    GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
    // Without a controller the list is empty, and the last loop hides the existing rows.
    const std::vector<ShopData> offers = gc ? gc->ShopDatas() : std::vector<ShopData>{};
    for (size_t i = 0; i < offers.size(); ++i) {
        if (i >= shopItems.size()) {
            eng::GameObject* grid = gridTsf.get();
            ShopItem* item = Util::CreateItem<ShopItem>(shopItemTemplate.get(), grid ? grid->transform() : nullptr);
            // Leaving early skips no hiding: a row is created only when offers outnumber rows, so
            // none is surplus.
            if (!item) return;
            item->gameObject()->SetName("Offer" + std::to_string(shopItems.size() + 1));
            shopItems.emplace_back(item);
        }
        if (ShopItem* item = shopItems[i].get()) {
            item->gameObject()->SetActive(true);
            item->Init(offers[i]);
        }
    }
    // With 5 rows and 3 offers, the rows at index 3 and 4 are hidden but kept.
    for (size_t i = offers.size(); i < shopItems.size(); ++i)
        if (ShopItem* item = shopItems[i].get()) item->gameObject()->SetActive(false);
}

TARVO_REGISTER(RegisterShopPanel) {
    eng::TypeBuilder<ShopItem>("ShopItem")
        .Doc("One offer of the shop list.")
        .Field("priceText", &ShopItem::priceText)
        .Field("countText", &ShopItem::countText)
        .Field("buyButton", &ShopItem::buyButton);
    eng::TypeBuilder<ShopPanel>("ShopPanel")
        .Base<BasePanelUI>()
        .Doc("The shop list, one row per offer.")
        .Field("gridTsf", &ShopPanel::gridTsf)
        .Field("shopItemTemplate", &ShopPanel::shopItemTemplate);
}
