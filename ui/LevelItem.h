#pragma once
// One button of the level grid: the level's number within its type, lock, pass mark and best time.
#include <vector>

#include "engine/core/Component.h"
#include "game/LevelData.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class LevelItem : public eng::Component {
public:
    LevelType levelType = LevelType::Easy;
    int levelId = 0;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> levelText;  // empty when locked
    eng::Ref<eng::GameObject> lockObj;
    eng::Ref<eng::GameObject> passMarkObj;
    eng::Ref<eng::Image> bgImage;       // tinted with the type colour
    eng::Ref<eng::Text> levelNameText;  // kept hidden
    eng::Ref<eng::Text> clearTimeText;
    bool isOpen = false;

    void Start() override;
    // Shows one level of type _lt.
    void Init(const LevelData* ld, LevelType _lt);
    // Clears the checkpoint, clicks, and loads the level when it is open.
    void OnClick();
};

// The pooled grid of level buttons that the start panel and the level panel show.
namespace levelgrid {
// A new copy of `itemTemplate` under `grid`, named "Level<n+1>" for the n items already pooled.
LevelItem* CreateItem(size_t n, eng::GameObject* itemTemplate, eng::GameObject* grid);
// One item per level of `type` in the game controller's list, pooled in `items` (created as needed;
// items beyond the list stay hidden).
void Fill(std::vector<eng::Ref<LevelItem>>& items, LevelType type, eng::GameObject* itemTemplate, eng::GameObject* grid);
}  // namespace levelgrid
