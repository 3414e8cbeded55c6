// Fills the window and screenshot hooks of a run with the SDL front end and the renderer.
#include <nlohmann/json.hpp>

#include "engine/platform/SdlWindow.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "shell/RunHooks.h"

namespace {

struct WindowHooksInstaller {
    WindowHooksInstaller() {
        RunHooks& h = RunHooks::Get();
        h.windowOpen = [](int w, int h) { return eng::SdlWindow::Get().Open(w, h); };
        h.windowBeginFrame = [] { return eng::SdlWindow::Get().PumpEvents(); };
        h.windowEndFrame = [] { eng::SdlWindow::Get().Present(); };
        h.windowClose = [] { eng::SdlWindow::Get().Close(); };
        h.showGrid = [](bool on) { eng::Renderer::SetGrid(on); };
        // Headless: the last frame is drawn only now, by the software renderer at the screen size.
        h.screenshot = [](const std::string& file) {
            eng::SdlWindow& win = eng::SdlWindow::Get();
            if (win.isOpen()) return win.Screenshot(file);
            const eng::Services& s = eng::Services::Get();
            return eng::Renderer::RenderToPng(file, s.screenWidth, s.screenHeight);
        };
        h.report.push_back([](nlohmann::ordered_json& r) {
            const eng::RenderStats& st = eng::Renderer::lastStats();
            if (st.width > 0) r["drawCalls"] = st.drawCalls;
        });
    }
};
const WindowHooksInstaller kInstaller;

}  // namespace
