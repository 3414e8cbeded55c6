#pragma once
// The shop list: one row per offer of the game controller's shop list (price, count, buy button).
#include <vector>

#include "game/LevelData.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class ShopItem : public eng::Component {
public:
    eng::Ref<eng::Text> priceText, countText;
    eng::Ref<eng::Button> buyButton;
    ShopData data;
    bool isFree = false;

    void Init(const ShopData& _data);
    // Free offers (price 0 or less) are paid with an advert: a red "Ads"; others show the price in $.
    void SetPrice(int price);
    void OnBuyButtonPress() {}  // nothing is sold in this build
};

class ShopPanel : public BasePanelUI {
public:
    std::vector<eng::Ref<ShopItem>> shopItems;
    eng::Ref<eng::GameObject> gridTsf, shopItemTemplate;

    using BasePanelUI::Show;
    void Show() override;
    // One pooled row per offer; rows beyond the list are hidden.
    void UpdateLevelItems();
};
