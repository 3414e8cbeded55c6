// Draws the canvases after the world: hierarchy order, group alpha, rect-mask clipping.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalk.h"

namespace eng {
namespace {

// Draws every root canvas in list order. The clip last sent to the device is remembered across
// objects and canvases, so SetClip is called only when it changes.
void DrawUI(RenderDevice& dev) {
    UIDrawContext ctx;
    ctx.device = &dev;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    for (Canvas* c : RootCanvasList()) {
        ctx.canvasScale = c->scaleFactor();
        UIWalkState root;
        root.rect = c->rootState();
        // The graphic uses the object's own state and ignores the one for its children, so a mask
        // on an object does not clip that object's own graphic.
        auto visit = [&](GameObject* go, const UIWalkState& ws, const UIWalkState&) {
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                // Compares after the same integer conversion that is used for storing, so movement
                // below a pixel that gives the same integers causes no new SetClip.
                if (ws.clipped != clipped ||
                    (ws.clipped && (int(ws.clip[0]) != clip[0] || int(ws.clip[1]) != clip[1] ||
                                    int(std::ceil(ws.clip[2] - ws.clip[0])) != clip[2] || int(std::ceil(ws.clip[3] - ws.clip[1])) != clip[3]))) {
                    clipped = ws.clipped;
                    if (clipped) {
                        clip[0] = int(ws.clip[0]);
                        clip[1] = int(ws.clip[1]);
                        // The device takes a start and a size, not two corners: x from 10.4 to
                        // 50.2 becomes start 10 and width ceil(39.8) = 40.
                        clip[2] = int(std::ceil(ws.clip[2] - ws.clip[0]));
                        clip[3] = int(std::ceil(ws.clip[3] - ws.clip[1]));
                        dev.SetClip(clip);
                    } else {
                        dev.SetClip(nullptr);
                    }
                }
                ctx.alpha = ws.alpha;
                g->Draw(ctx, ws.rect);
            }
        };
        WalkUI(c->gameObject(), root, visit);
    }
    // The clip is device state, so it is lifted here or it would cut off whatever is drawn next.
    if (clipped) dev.SetClip(nullptr);
}

// Pinned fingers (Ctrl + click) over everything: a ring with a dot, dark under light so it shows on
// any background. Positions are screen pixels, as the device's.
void DrawPins(RenderDevice& dev) {
    constexpr int kSides = 16;
    constexpr float kTwoPi = 6.2831853f;
    const float r = Input::kPinRadius * 0.6f;
    for (Vec2 c : Input::pinPositions()) {
        // Pass 0 lays down the wide dark shape and pass 1 the narrower light one on top, which
        // leaves a dark rim.
        for (int pass = 0; pass < 2; ++pass) {
            const Color col = pass == 0 ? Color{0.1f, 0.1f, 0.15f, 0.8f} : Color{1, 0.85f, 0.2f, 1};
            const float width = pass == 0 ? 7.0f : 3.0f;
            for (int i = 0; i < kSides; ++i) {
                // Each side spans 22.5 degrees, and the last one ends at a full turn, which closes
                // the ring.
                const float a0 = kTwoPi * float(i) / kSides, a1 = kTwoPi * float(i + 1) / kSides;
                dev.Line(c + Vec2(std::cos(a0), std::sin(a0)) * r, c + Vec2(std::cos(a1), std::sin(a1)) * r, width, col);
            }
            const float d = pass == 0 ? 6.0f : 4.0f;
            dev.Rect(c - Vec2(d, d), c + Vec2(d, d), col);
        }
    }
}

// Runs during static initialisation. The comma expression makes both registrations and then yields
// true; the constant exists only to give those calls a place.
const bool kRegistered = (Renderer::AddOverlayPass(100, DrawUI), Renderer::AddOverlayPass(110, DrawPins), true);

}  // namespace
}  // namespace eng
