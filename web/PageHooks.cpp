// What the page's script (and the browser test) may ask the running game: the run's report, as
// `--report` writes it, and what lies under a point of the canvas.
#include <emscripten.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "shell/CommandLine.h"
#include "shell/RunHooks.h"

extern "C" {

// The report as JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tarvo_report() {
    static std::string text;
    text = RunReport();
    return text.c_str();
}

// What a touch at (x, y) in canvas pixels would reach: "CONTROL\tBUTTON", the on-screen control
// ("left", "right", "jump" or empty) and the object path of the clickable button (or empty).
EMSCRIPTEN_KEEPALIVE const char* tarvo_at(float x, float y) {
    static std::string out;
    const RunHooks& h = RunHooks::Get();
    out = h.controlAt ? h.controlAt(x, y) : std::string();
    out += '\t';
    for (eng::GameObject* g = eng::UIEventSystem::Get().RaycastUI({x, y}); g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (auto* b = g->GetComponent<eng::Button>()) {
            if (b->IsClickable()) out += g->Path();
            break;
        }
    return out.c_str();
}
}
