#pragma once
// Level scripting that listens to or moves the in-game panels: the pause button, the pause panel's
// hide event, the jump button's two places.
#include "engine/ui/Button.h"
#include "scripting/TriggerBase.h"

class PausePanel;

// Fires when the in-game panel's pause button is clicked (listens while enabled).
class TriggerOnPause : public TriggerBase {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPause() { OnTrigger(); }
    eng::Ref<eng::Button> button_;
};

// Fires when the pause panel hides (listens while enabled).
class TriggerOnPausePanelHide : public TriggerBase {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHide() { OnTrigger(); }
    eng::Ref<PausePanel> panel_;
};

// Moves the jump button to the in-game panel's raised place or back.
class EventSetJumpBtnPos : public eng::Component {
public:
    void SetJumpBtnCenterPos();
    void SetJumpBtnNormalPos();
};
