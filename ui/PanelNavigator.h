#pragma once
// Player comfort around the panels: Escape (and the Android Back key) opens the pause panel in play
// and goes back one screen in the menus; losing focus or going to the background during play opens
// the pause panel; music is silent while the app is in the background or unfocused.
#include "engine/core/Component.h"

class PanelNavigator : public eng::Component {
public:
    void Update() override;
    // One step back through the panel on top of the UI manager's stack: true when something happened.
    bool Back();
    // Opens the pause panel when a level is being played.
    bool PauseIfPlaying() { return PauseGame(); }
    static bool PauseGame();

private:
    bool musicHeld_ = false;  // the music channel was muted by a focus loss
};
