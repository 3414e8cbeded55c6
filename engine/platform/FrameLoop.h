#pragma once
// Who drives the frames of the program. On the desktop a loop calls the frame function; in a browser
// the page's animation frames call it, and the program's entry point returns while the game runs on.
#include <functional>

namespace eng {

// Calls `frame` once a frame until it returns false, then `done` once (it answers the exit code). While
// `paced()` answers true, at most one frame per `frameSeconds` of wall time (a window on screen, or a
// headless run waiting for the network); otherwise as fast as possible (headless).
// Returns true once `done` has run; false when the frames go on after the call returned (a browser
// page), in which case nothing on the caller's stack may be used by `frame` or `done`.
bool RunFrames(double frameSeconds, std::function<bool()> paced, std::function<bool()> frame, std::function<int()> done);

}  // namespace eng
