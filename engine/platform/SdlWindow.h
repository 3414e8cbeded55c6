#pragma once
// The SDL2 front end: a resizable landscape window (HiDPI aware; F11 or Alt+Enter toggles fullscreen,
// F3 the debug overlay, F4 the world grid), its events fed to Input (keys by SDL key name, the mouse as Input::kMouse,
// fingers as pointers 0..9 in output pixels), AppEvents and GameController, and the frame drawn by
// Renderer.
// Screen sizes are output pixels (the renderer's, which on HiDPI displays exceed window points).
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class RenderDevice;

class SdlWindow {
public:
    static SdlWindow& Get();
    ~SdlWindow();

    // Opens the window at w×h points; false (with the reason logged) when there is no display.
    bool Open(int w, int h, const std::string& title = "Tarvo");
    bool isOpen() const { return window_ != nullptr; }
    // Reads the pending events; false once the window was closed.
    bool PumpEvents();
    // Draws the current world and UI and shows it.
    void Present();
    // Draws the current frame again and saves it as PNG (not shown).
    bool Screenshot(const std::string& file);
    void ToggleFullscreen();
    void SetFullscreen(bool on) {
        if (on != fullscreen_) ToggleFullscreen();
    }
    bool fullscreen() const { return fullscreen_; }
    void Close();
    RenderDevice* device() { return device_.get(); }

private:
    SdlWindow() = default;
    int FingerSlot(int64_t fingerId, bool create);
    void ReleaseFinger(int64_t fingerId);
    void UpdateScreenSize();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    bool fullscreen_ = false;
    bool quit_ = false;
    float pointScaleX_ = 1, pointScaleY_ = 1;  // output pixels per window point
    int64_t fingers_[10];
    bool fingerUsed_[10] = {};
    bool pinClick_ = false;  // the left button went down as a pin toggle
};

}  // namespace eng
