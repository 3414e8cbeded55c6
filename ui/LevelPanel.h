#pragma once
// A stand-alone level grid for one level type; its main button returns to the start panel.
#include <vector>

#include "game/LevelData.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}
class LevelItem;

class LevelPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> levelTypeText;
    eng::Ref<eng::Button> buttonMain;
    eng::Ref<eng::GameObject> gridTsf;
    std::vector<eng::Ref<LevelItem>> levelItems;
    eng::Ref<eng::GameObject> levelItemTemplate;
    LevelType levelType = LevelType::Easy;

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    void Show(LevelType _lt);
    void Hide() override;
    void UpdateLevelItems();
    LevelItem* CreateLevelItem();
    void OnMainButton();
    bool OnBack() override {
        OnMainButton();
        return true;
    }
};
