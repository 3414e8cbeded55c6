#pragma once
// The banner that slides in from the top when an achievement completes: in over 1 s, stays
// `showTime` seconds, out over 2 s.
#include "engine/core/Component.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
struct AchievementData;

class AchievementPushPanel : public eng::Component {
public:
    static constexpr float kHiddenY = 200;

    eng::Ref<eng::Text> achievementName;
    eng::Ref<eng::Text> achievementDesc;
    eng::Ref<eng::RectTransform> rootRect;  // the banner; slides vertically
    float showTime = 5;

    void Start() override;
    void Show(const AchievementData& ad);
    void Hide();

private:
    void SlideTo(float y, float duration, bool hideAtEnd);
};
