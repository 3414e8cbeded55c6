// Draws the canvases after the world: hierarchy order, group alpha, rect-mask clipping.
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalk.h"

namespace eng {
namespace {

void DrawUI(RenderDevice& dev) {
    UIDrawContext ctx;
    ctx.device = &dev;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    for (Canvas* c : RootCanvasList()) {
        ctx.canvasScale = c->scaleFactor();
        UIWalkState root;
        root.rect = c->rootState();
        auto visit = [&](GameObject* go, const UIWalkState& ws, const UIWalkState&) {
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                if (ws.clipped != clipped ||
                    (ws.clipped && (int(ws.clip[0]) != clip[0] || int(ws.clip[1]) != clip[1] ||
                                    int(std::ceil(ws.clip[2] - ws.clip[0])) != clip[2] || int(std::ceil(ws.clip[3] - ws.clip[1])) != clip[3]))) {
                    clipped = ws.clipped;
                    if (clipped) {
                        clip[0] = int(ws.clip[0]);
                        clip[1] = int(ws.clip[1]);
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
    if (clipped) dev.SetClip(nullptr);
}

const bool kRegistered = (Renderer::AddOverlayPass(100, DrawUI), true);

}  // namespace
}  // namespace eng
