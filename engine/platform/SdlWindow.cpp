/*
 * Opens one SDL window with its renderer, turns SDL's events into engine input and application
 * state, and shows the frames Renderer draws. Open has to succeed first: until then PumpEvents
 * answers false and Present does nothing. Mouse positions arrive in window points and finger
 * positions as fractions of the window; both become output pixels through the sizes that
 * UpdateScreenSize keeps. Close undoes Open in reverse order and also serves as cleanup when Open
 * fails halfway.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/GameController.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Which SDL renderer the window draws with. TARVO_RENDERER=software or gpu decides; otherwise a machine
// without a GPU device gets SDL's own software renderer: its GL driver would be a software rasteriser
// too, which for our 2D frames starts slower, costs more CPU a frame and keeps the whole GL stack
// (about 90 MiB) in memory.
bool UseSoftwareRenderer() {
    if (const char* v = std::getenv("TARVO_RENDERER")) {
        if (std::strcmp(v, "software") == 0) return true;
        if (std::strcmp(v, "gpu") == 0) return false;
        Log::Info(std::string("TARVO_RENDERER=") + v + " is neither software nor gpu; choosing by the machine");
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    // With an error code passed in, a missing /dev/dri gives an empty range instead of an
    // exception, and the answer becomes software.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        // A prefix test: one node such as renderD128 or card0 is enough to count as a GPU.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return true;
#else
    // No probing here; Open still falls back to the software renderer when an accelerated one
    // cannot be created.
    return false;
#endif
}

}  // namespace

SdlWindow& SdlWindow::Get() {
    static SdlWindow w;
    return w;
}

SdlWindow::~SdlWindow() { Close(); }

namespace {
// The open window as the game's display-mode switch.
class SdlWindowMode : public WindowMode {
public:
    bool CanSwitch() const override { return true; }
    bool Fullscreen() const override { return SdlWindow::Get().fullscreen(); }
    void SetFullscreen(bool on) override { SdlWindow::Get().SetFullscreen(on); }
};
}  // namespace

// A call while the window is open keeps it and ignores the new size and title.
bool SdlWindow::Open(int w, int h, const std::string& title) {
    if (window_) return true;
    // These two hints stop SDL from making mouse events out of touches and touches out of the
    // mouse. Otherwise one contact would reach Input twice, as Input::kMouse and as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No display for a window: ") + SDL_GetError());
        return false;
    }
    Services::Get().touchScreen = SDL_GetNumTouchDevices() > 0;
    // Controllers are optional: a failure is logged and the window opens without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(std::string("Game controllers unavailable: ") + SDL_GetError());
    // One bad dimension replaces both: 800 by 0 opens at 1280 by 720.
    if (w <= 0 || h <= 0) {
        w = 1280;
        h = 720;
    }
    const bool software = UseSoftwareRenderer();
    if (software) {
        // The window's own framebuffer (shared memory with the X server), never a GL texture.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("The window could not be created: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    // The software choice skips the accelerated attempt. On the other path a failed attempt leaves
    // renderer_ null, and the next line tries software, so Open gives up only when that fails too.
    renderer_ = software ? nullptr : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info(std::string("renderer: ") + info.name);
    if (!renderer_) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        Close();
        return false;
    }
    device_ = std::make_unique<RenderDevice>(renderer_);
    for (auto& f : fingers_) f = 0;
    // Without this, a window opened again after a quit would report itself closed on its first
    // PumpEvents.
    quit_ = false;
    AppEvents::Get().Reset();
    // Needs renderer_ and window_, and gives Services and the pointer scales real values before
    // any resize event arrives.
    UpdateScreenSize();
    Services::Get().SetWindowMode(std::make_unique<SdlWindowMode>());
    return true;
}

// Works out the output pixels per window point. A window of 1280 by 720 points with an output of
// 2560 by 1440 gives 2 on both axes, so a click at (100, 50) becomes (200, 100). When SDL reports
// no output size, the previous scales and screen size stay in force.
void SdlWindow::UpdateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    pointScaleX_ = ww > 0 ? float(pw) / float(ww) : 1;
    pointScaleY_ = wh > 0 ? float(ph) / float(wh) : 1;
    Services::Get().screenWidth = pw;
    Services::Get().screenHeight = ph;
}

// Maps SDL's 64-bit finger id to a pointer number from 0 to 9, or -1 when there is none. A known
// finger keeps its number while it is down. With create set, a new one takes the lowest free
// number that Input does not still list as a touch, so two contacts never share one: with slot 0
// in use and touch 1 listed by Input, the new finger gets 2.
int SdlWindow::FingerSlot(int64_t id, bool create) {
    // A released slot keeps its old id in fingers_, so fingerUsed_ has to be tested along with it.
    for (int i = 0; i < 10; ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return i;
    if (!create) return -1;
    auto pinned = [](int id) {
        for (int t = 0; t < Input::touchCount(); ++t)
            if (Input::GetTouch(t).fingerId == id) return true;
        return false;
    };
    for (int i = 0; i < 10; ++i)
        if (!fingerUsed_[i] && !pinned(i)) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return i;
        }
    return -1;  // more than ten fingers: ignored
}

// Does nothing for an id without a slot, such as a finger that was ignored when it went down.
void SdlWindow::ReleaseFinger(int64_t id) {
    int s = FingerSlot(id, false);
    if (s >= 0) fingerUsed_[s] = false;
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    // Desktop fullscreen covers the screen at its current resolution instead of switching the
    // display mode.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Sizes are read at once, without waiting for the size event, which reads them again.
    UpdateScreenSize();
}

// Drains SDL's queue in one call. BeginFrame runs ahead of the loop, so what the events set is
// still there for the caller to read. A quit request does not cut the loop short: the remaining
// events are delivered, and quit_ then keeps the answer false until the next Open.
bool SdlWindow::PumpEvents() {
    if (!window_) return false;
    AppEvents& app = AppEvents::Get();
    app.BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // SDL announces one transition with a WILL and a DID event, and a minimise may
                // come on top. Testing inBackground lets only the first of them raise
                // enteredBackground; the way back works alike.
                if (!app.inBackground) app.enteredBackground = true;
                app.inBackground = true;
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (app.inBackground) app.enteredForeground = true;
                app.inBackground = false;
                break;
            case SDL_WINDOWEVENT:
                if (device_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED))
                    device_->Invalidate();  // the window's picture may be gone
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    app.focusLost = true;
                    app.hasFocus = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    app.focusGained = true;
                    app.hasFocus = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    app.resized = true;
                    UpdateScreenSize();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    if (!app.inBackground) app.enteredBackground = true;
                    app.inBackground = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    if (app.inBackground) app.enteredForeground = true;
                    app.inBackground = false;
                }
#ifdef __EMSCRIPTEN__
                // A browser tab that is hidden (another tab, the phone's home screen) is in the background.
                else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    if (!app.inBackground) app.enteredBackground = true;
                    app.inBackground = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    if (app.inBackground) app.enteredForeground = true;
                    app.inBackground = false;
                }
#endif
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode sym = e.key.keysym.sym;
                // Shortcuts act on the first press only, so holding F11 does not flip the mode
                // again and again. They do not consume the key: it still goes on to Input below.
                if (down && !e.key.repeat) {
                    if (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) ToggleFullscreen();
                    if (sym == SDLK_F3 && !fullscreen_) Renderer::SetDebugOverlay(!Renderer::debugOverlay());
                    if (sym == SDLK_F4) Renderer::SetGrid(!Renderer::grid());
                }
                // Auto-repeats stop here, so a held key reaches Input as one press and one
                // release.
                if (e.key.repeat) break;
                Key k;
                // k has no value until KeyFromName succeeds, so keys Input cannot name are
                // dropped.
                if (Input::KeyFromName(SDL_GetKeyName(sym), k)) Input::SetKey(k, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // Backs up the hints set in Open: a mouse event made from a touch is dropped,
                // since the finger events carry that contact.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::Pointer({Input::kMouse, PointerPhase::Move, {e.motion.x * pointScaleX_, e.motion.y * pointScaleY_}, 0});
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports its steps with the sign reversed; negating them gives
                // Input one direction on all settings, so a flipped -1 arrives as 1.
                Input::Wheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Input's numbers differ from SDL's: left is 0, right is 1, and the middle and any
                // side buttons all become 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                // Ctrl + left click pins (or lifts) a finger instead of pressing; its release is swallowed.
                if (b == 0 && e.type == SDL_MOUSEBUTTONDOWN && (SDL_GetModState() & KMOD_CTRL)) {
                    Input::TogglePin({e.button.x * pointScaleX_, e.button.y * pointScaleY_});
                    pinClick_ = true;
                    break;
                }
                // The flag, not the Ctrl key, decides here, because Ctrl may be let go before the
                // button. Without it Input would see an Up that had no Down.
                if (b == 0 && e.type == SDL_MOUSEBUTTONUP && pinClick_) {
                    pinClick_ = false;
                    break;
                }
                Input::Pointer({Input::kMouse, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                {e.button.x * pointScaleX_, e.button.y * pointScaleY_}, b});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: 0.5 across a 1920 pixel
                // output is 960.
                Vec2 pos{e.tfinger.x * float(Services::Get().screenWidth), e.tfinger.y * float(Services::Get().screenHeight)};
                if (e.type == SDL_FINGERDOWN) {
                    Services::Get().touchScreen = true;  // a screen plugged in after the start
                    int s = FingerSlot(e.tfinger.fingerId, true);
                    if (s >= 0) Input::Pointer({s, PointerPhase::Down, pos, 0});
                } else if (e.type == SDL_FINGERMOTION) {
                    int s = FingerSlot(e.tfinger.fingerId, false);
                    if (s >= 0) Input::Pointer({s, PointerPhase::Move, pos, 0});
                } else {
                    // The slot is looked up and the Up sent before the finger is released.
                    // Releasing first would make the lookup answer -1, and Input would never hear
                    // of the lift.
                    int s = FingerSlot(e.tfinger.fingerId, false);
                    if (s >= 0) Input::Pointer({s, PointerPhase::Up, pos, 0});
                    ReleaseFinger(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index, while the other controller events
                // carry an instance id. Connect gets the instance id so that later events find the
                // same pad.
                if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which))
                    GameController::Connect(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                GameController::Disconnect(e.cdevice.which);
                if (SDL_GameController* gc = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(gc);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // PadButton follows SDL's order, so the number is cast directly; SDL's buttons
                // after DpadRight, such as paddles, are dropped.
                if (e.cbutton.button < uint8_t(PadButton::Count))
                    GameController::SetButton(e.cbutton.which, PadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis < int(PadAxis::Count)) GameController::SetAxisRaw(e.caxis.which, PadAxis(e.caxis.axis), e.caxis.value);
                break;
            default:
                break;
        }
    }
    return !quit_;
}

void SdlWindow::Present() {
    if (!device_) return;
    // An unchanged frame is not drawn again: the window still shows it.
    if (!Renderer::DrawFrame(*device_)) return;
    int n = 0;
    // The rectangles come as plain ints, and the cast below relies on four per rectangle in
    // SDL_Rect's order: x, y, w, h.
    const int* rects = device_->redrawn(&n);
    if (device_->lastPartial()) {
        // Drawn into the window's framebuffer only where it changed: only that goes to the screen.
        SDL_RenderFlush(renderer_);
        // SDL batches its drawing, so the flush has to come first; otherwise pixels could be
        // copied before they were drawn.
        SDL_UpdateWindowSurfaceRects(window_, reinterpret_cast<const SDL_Rect*>(rects), n);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlWindow::Screenshot(const std::string& file) {
    if (!device_) return false;
    // A GL back buffer is undefined after a swap: read back from a freshly drawn one. The software
    // renderer's framebuffer keeps what the window shows.
    if (!device_->ownBlits()) device_->Invalidate();
    // False means nothing was redrawn, and the file is then saved from the pixels already there.
    const bool drawn = Renderer::DrawFrame(*device_);
    if (drawn) device_->Invalidate();  // not shown yet: the next frame goes to the screen whole
    return Renderer::SaveDevicePng(*device_, file);
}

// Goes from the device to the renderer to the window, since each is built on the next. The
// pointers are cleared last because they tell whether SDL's subsystems still have to be quit. A
// repeated call, including the destructor's, therefore does nothing.
void SdlWindow::Close() {
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    renderer_ = nullptr;
    window_ = nullptr;
}

}  // namespace eng
