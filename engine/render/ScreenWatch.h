#pragma once
// Tells whether the screen has changed size since the last call (a window resized or made full
// screen, a phone turned); the first call answers true. Layouts fitted to the screen keep one and
// refit when it answers true.
namespace eng {

class ScreenWatch {
public:
    bool Changed();

private:
    int w_ = 0, h_ = 0;
};

}  // namespace eng
