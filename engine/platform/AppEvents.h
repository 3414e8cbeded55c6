#pragma once
// Application events of the window front end that the game can read: focus and background changes
// of this frame (edges) and the current state.
namespace eng {

struct AppEvents {
    // Edges, true for the frame in which they happened.
    bool focusLost = false;
    bool focusGained = false;
    bool enteredBackground = false;
    bool enteredForeground = false;
    bool resized = false;
    // State.
    bool hasFocus = true;
    bool inBackground = false;

    static AppEvents& Get();
    // Clears the edges (the front end calls it before reading a frame's events).
    void BeginFrame() { focusLost = focusGained = enteredBackground = enteredForeground = resized = false; }
    void Reset() { *this = AppEvents{}; }
};

}  // namespace eng
