#pragma once
// The in-game overlay: the three control buttons, the level label, the pause and tip buttons.
// Level scripting listens to its buttons and hides or moves them, so its fields are an interface.
#include "engine/core/Math.h"
#include "foundation/EventManager.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}
class ButtonPress;
class ButtonDown;
class GameLevel;
struct LevelData;

class PlayPanel : public BasePanelUI {
public:
    eng::Ref<eng::GameObject> leftButton, rightButton, jumpButton;
    eng::Ref<ButtonPress> leftBtnPress, rightBtnPress;
    eng::Ref<ButtonDown> jumpButtonDown;
    eng::Ref<eng::RectTransform> jumpButtonRect;
    eng::Vec2 jumpBtnNormalPos;
    eng::Vec2 jumpBtnCenterPos;
    eng::Ref<eng::Button> pauseButton;
    eng::Ref<eng::Button> buttonTip;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> testLevelTip;
    const LevelData* levelData = nullptr;  // the level being played, taken when the panel shows

    using BasePanelUI::Show;
    void Init() override;
    // Back during play opens the pause panel.
    bool OnBack() override;
    void BtnEvent() override;
    void Show() override;
    void OnRealse() override;

    void SetLevelText();
    void UpdateCtrlButton(GameLevel* gameLevel);
    void SetJumpBtnPosNormal();
    void SetJumpBtnCenterPos();
    void TipBtnClick();
    void UpdateTipCountEvent(const void* sender, const VeskEvent::Event& e);

    // Button handlers; both ignore presses once the level has ended.
    void OnPauseButton();
    void OnTipButton();

    // The jump button's release: falling gravity, so that a short press gives a low jump (only in play).
    void UnitJumpRelease();

    // The label of a level: its type's name directly followed by its number within the type.
    static std::string LevelLabel(int levelId);
};
