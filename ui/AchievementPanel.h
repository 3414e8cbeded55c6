#pragma once
// The list of all achievements with their progress; opening it clears the new-achievement marker.
#include <vector>

#include "ui/BasePanelUI.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct AchievementData;

// One row of the list.
class AchievementItem : public eng::Component {
public:
    eng::Ref<eng::Text> nameText, conditionText, progressText;
    eng::Ref<eng::Image> progressImage;     // filled horizontally with the progress
    eng::Ref<eng::Image> achievementImage;  // the badge, gold when complete

    void Init(const AchievementData& ad);
};

class AchievementPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> progressText;
    eng::Ref<eng::GameObject> gridTsf;
    eng::Ref<eng::GameObject> itemTemplate;
    std::vector<eng::Ref<AchievementItem>> achievementItems;

    using BasePanelUI::Show;
    void Init() override;
    void Show() override;
    void UpdateItems();
    AchievementItem* CreateLevelItem();
};
