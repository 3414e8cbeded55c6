#include "shell/Monkey.h"

#include <string>
#include <vector>

#include "engine/app/Replay.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "shell/RunHooks.h"

void Monkey::Step(const eng::ReplayHandlers& h) {
    RunHooks& hooks = RunHooks::Get();
    // The controls: each flips now and then, so holds last from a frame to a few seconds.
    for (size_t i = 0; i < hooks.controlNames.size() && i < 3; ++i) {
        if (rng_.Range(0, 100) >= 4) continue;
        held_[i] = !held_[i];
        if (h.control) h.control(hooks.controlNames[i], held_[i]);
    }
    // A finger on the stage: down, a few moves, up.
    const eng::Services& s = eng::Services::Get();
    eng::Vec2 at{rng_.Range(0.0f, float(s.screenWidth)), rng_.Range(0.0f, float(s.screenHeight))};
    if (!touching_ && rng_.Range(0, 100) < 2) {
        eng::Input::Pointer({5, eng::PointerPhase::Down, at});
        touching_ = true;
    } else if (touching_) {
        eng::Input::Pointer({5, rng_.Range(0, 100) < 10 ? eng::PointerPhase::Up : eng::PointerPhase::Move, at});
        if (eng::Input::touchCount() == 0) touching_ = false;
    }
    // Rarely, a button of the panels.
    if (rng_.Range(0, 1000) < 5) {
        std::vector<std::string> buttons = eng::Button::ClickablePaths();
        if (!buttons.empty() && h.click) h.click(buttons[size_t(rng_.Range(0, int(buttons.size())))]);
    }
}
