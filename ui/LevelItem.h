#pragma once
// One button of the level grid: the level's number within its type, lock, pass mark and best time.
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
