/*
 * Draws a frame onto a RenderDevice and can save the picture as PNG. DrawFrame builds a view from
 * the main camera, lets the enabled Renderables append quads, draws those in sorted order, then
 * adds debug shapes, overlay passes and the grid before ending the frame. Without a main camera
 * the world, debug shapes and grid are skipped, but the overlay passes still run. The static
 * methods share one State, so switches and callbacks set at any time take effect in the next
 * frame, whichever device it goes to.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderable.h"

namespace eng {
namespace {
// quads, order and shapes are scratch buffers of DrawFrame. They live here so that their capacity
// carries over from frame to frame.
struct State {
    RenderStats stats;
    // A multimap iterates by ascending key and keeps equal keys in insertion order, so passes with
    // the same order run as they were registered.
    std::multimap<int, std::function<void(RenderDevice&)>> overlays;
    std::vector<PhysicsDebugShape> shapes;
    std::vector<std::function<void(DebugDraw&)>> debugDrawers;
    bool debug = false;
    bool grid = false;
    std::vector<WorldQuad> quads;
    std::vector<uint32_t> order;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

void DebugDraw::Line(Vec2 a, Vec2 b, Color c) { dev_.Line(view_.ToScreen(a), view_.ToScreen(b), 2, c); }

void DebugDraw::Box(Vec2 center, Vec2 size, float rotationDeg, Color c) {
    // Turns each corner offset about the center, then joins the corners in a ring. With size {2,
    // 1} and 90 degrees, offset (-1, -0.5) becomes (0.5, -1).
    float r = rotationDeg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vec2 h = size * 0.5f;
    Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    Vec2 w[4];
    for (int i = 0; i < 4; ++i) w[i] = {center.x + cs * local[i].x - sn * local[i].y, center.y + sn * local[i].x + cs * local[i].y};
    for (int i = 0; i < 4; ++i) Line(w[i], w[(i + 1) % 4], c);
}

void DebugDraw::Circle(Vec2 center, float radius, Color c) {
    // 24 segments of 15 degrees each. The last one ends at a full turn, which closes the outline.
    constexpr int kSeg = 24;
    for (int i = 0; i < kSeg; ++i) {
        float a0 = 2 * kPi * i / kSeg, a1 = 2 * kPi * (i + 1) / kSeg;
        Line({center.x + radius * std::cos(a0), center.y + radius * std::sin(a0)},
             {center.x + radius * std::cos(a1), center.y + radius * std::sin(a1)}, c);
    }
}

void DebugDraw::Point(Vec2 p, Color c) {
    // The offset of 4 is applied after the conversion to screen space, so the marker stays 8
    // pixels wide at any zoom.
    Vec2 s = view_.ToScreen(p);
    dev_.Rect({s.x - 4, s.y - 4}, {s.x + 4, s.y + 4}, c);
}

namespace {
// Grid lines every unit of the world, and every kGridLabelEvery units stronger and labelled.
void DrawGrid(RenderDevice& dev, const WorldView& view) {
    const Color unitLine{0, 0, 0, 0.2f}, majorLine{0, 0, 0, 0.5f}, axisLine{0.9f, 0.1f, 0.1f, 0.9f};
    const int every = Renderer::kGridLabelEvery;
    const bool unitLines = view.pixelsPerUnit >= 6;  // closer than 6 px the unit lines are a fog
    // Rounded outwards to whole units so that cells cut by the edge of the view get their lines
    // too: a viewMin.x of -7.3 starts at -8.
    const int x0 = int(std::floor(view.viewMin.x)), x1 = int(std::ceil(view.viewMax.x));
    const int y0 = int(std::floor(view.viewMin.y)), y1 = int(std::ceil(view.viewMax.y));
    auto line = [&](Vec2 a, Vec2 b, int at) {
        // Holds left of and below the origin as well: the remainder of a negative multiple is
        // still 0, as in -10 % 5.
        bool major = at % every == 0;
        if (!major && !unitLines) return;
        dev.Line(view.ToScreen(Vec3{a.x, a.y, 0}), view.ToScreen(Vec3{b.x, b.y, 0}), at == 0 ? 2.0f : major ? 2.0f : 1.0f,
                 at == 0 ? axisLine : major ? majorLine : unitLine);
    };
    for (int x = x0; x <= x1; ++x) line({float(x), float(y0)}, {float(x), float(y1)}, x);
    for (int y = y0; y <= y1; ++y) line({float(x0), float(y)}, {float(x1), float(y)}, y);
    // Labels where two stronger lines cross, on a dark plate so they read on any background.
    TextSettings ts;
    ts.fontSize = 18;
    ts.richText = false;
    char label[32];
    // Both loops start at the multiple of every at or below the first line. The double remainder
    // handles negatives: for x0 = -8, -8 % 5 is -3, plus 5 is 2, so x starts at -10.
    for (int x = x0 - (x0 % every + every) % every; x <= x1; x += every)
        for (int y = y0 - (y0 % every + every) % every; y <= y1; y += every) {
            Vec2 at = view.ToScreen(Vec3{float(x), float(y), 0});
            // A label extends right and down from its crossing, so one up to 40 pixels beyond the
            // left or top edge is still drawn, as its end may be visible.
            if (at.x < -40 || at.y < -40 || at.x > float(dev.width()) || at.y > float(dev.height())) continue;
            std::snprintf(label, sizeof label, "%d,%d", x, y);
            auto layout = Fonts::Layout(label, ts);
            Vec2 o{at.x + 4, at.y + 4};
            dev.Rect({o.x - 2, o.y - 1}, {o.x + layout->width + 2, o.y + layout->height + 1}, {0, 0, 0, 0.6f});
            Fonts::Emit(dev, *layout, {1, 0.95f, 0.6f, 1}, [&](Vec2 p) { return Vec2{o.x + p.x, o.y + p.y}; });
        }
}
}  // namespace

bool Renderer::DrawFrame(RenderDevice& dev) {
    State& s = st();
    Fonts::BeginFrame();
    Camera* cam = Camera::main();
    dev.Begin(cam ? cam->backgroundColor : Color::Black());
    // Stays in force while renderables and overlays run, and is set back to 0, 0 after End. A
    // return added in between would have to reset it too.
    Camera::SetViewportOverride(dev.width(), dev.height());
    int worldQuads = 0;
    WorldView view;
    if (cam) {
        view.device = &dev;
        view.camera = cam;
        view.halfW = dev.width() * 0.5f;
        view.halfH = dev.height() * 0.5f;
        // orthographicSize is half the visible height in units: 720 pixels at size 5 give 72
        // pixels per unit. The lower bound keeps a size of zero or less from dividing by zero or
        // flipping the sign.
        view.pixelsPerUnit = float(dev.height()) / (2.0f * std::max(1e-6f, cam->orthographicSize));
        Vec3 cp = cam->transform()->position();
        view.camPos = {cp.x, cp.y};
        float r = cam->rotationZ() * kDeg2Rad;
        view.cosR = std::cos(r);
        view.sinR = std::sin(r);
        // Visible world bounds (a circle around the view covers every rotation).
        float radius = std::sqrt(view.halfW * view.halfW + view.halfH * view.halfH) / view.pixelsPerUnit;
        // At 1280x720 and 72 pixels per unit the radius is about 734 / 72 = 10.2 units, so the
        // bounds are wider than the picture itself.
        view.viewMin = {cp.x - radius, cp.y - radius};
        view.viewMax = {cp.x + radius, cp.y + radius};

        s.quads.clear();
        for (Renderable* r : Renderable::all())
            if (r->isActiveAndEnabled()) r->Emit(view, s.quads);
        // Indices are sorted instead of the quads, which keeps swaps small and leaves the quads
        // where they were emitted.
        s.order.resize(s.quads.size());
        for (uint32_t i = 0; i < s.order.size(); ++i) s.order[i] = i;
        const auto& q = s.quads;
        // Comparing group before sortLo keeps a group's quads together within one sortHi. Texture
        // comes before seq, so among equal sort keys quads of one texture are neighbours. The
        // index as last resort makes the order total, which std::sort needs for a repeatable
        // result because it is not stable.
        std::sort(s.order.begin(), s.order.end(), [&q](uint32_t a, uint32_t b) {
            const WorldQuad &x = q[a], &y = q[b];
            if (x.sortHi != y.sortHi) return x.sortHi < y.sortHi;
            if (x.group != y.group) return x.group < y.group;
            if (x.sortLo != y.sortLo) return x.sortLo < y.sortLo;
            if (x.tex.packed() != y.tex.packed()) return x.tex.packed() < y.tex.packed();
            if (x.seq != y.seq) return x.seq < y.seq;
            return a < b;
        });
        for (uint32_t i : s.order) dev.Quad(q[i].tex, q[i].p, q[i].uv, q[i].color);
        worldQuads = int(q.size());
        if (s.debug) {
            DebugDraw dd(dev, view);
            s.shapes.clear();
            Physics2D::DebugShapes(s.shapes);
            for (const PhysicsDebugShape& sh : s.shapes) {
                // Being a trigger wins over the body type, so a dynamic trigger is yellow, not
                // blue.
                Color c = sh.isTrigger ? Color{1, 0.85f, 0, 1}
                          : sh.bodyType == RigidbodyType2D::Dynamic ? Color{0.2f, 0.6f, 1, 1}
                                                                    : Color{0.2f, 1, 0.3f, 1};
                if (sh.kind == PhysicsDebugShape::Kind::Box)
                    for (int i = 0; i < 4; ++i) dd.Line(sh.corners[i], sh.corners[(i + 1) % 4], c);
                else if (sh.kind == PhysicsDebugShape::Kind::Circle)
                    dd.Circle(sh.center, sh.radius, c);
                else {
                    dd.Point(sh.center, {1, 0.2f, 0.2f, 1});
                    dd.Line(sh.center, sh.center + sh.normal * 0.3f, {1, 0.2f, 0.2f, 1});
                }
            }
            for (auto& d : s.debugDrawers) d(dd);
        }
    }
    // Outside the camera branch, so overlays appear even when there is no camera to show a world.
    for (auto& [order, pass] : s.overlays) pass(dev);
    if (cam && s.grid) DrawGrid(dev, view);  // over the UI too: positions are read off the whole picture
    const bool sent = dev.End();
    Camera::SetViewportOverride(0, 0);
    // Recorded whether or not End sent the frame. RenderToPng goes through here as well, so it
    // replaces the stats of the previous frame.
    s.stats.drawCalls = dev.drawCalls();
    s.stats.quads = dev.quads();
    s.stats.worldQuads = worldQuads;
    s.stats.width = dev.width();
    s.stats.height = dev.height();
    s.stats.frame = World::Exists() ? W().frameCount() : 0;
    return sent;
}

const RenderStats& Renderer::lastStats() { return st().stats; }

// There is no call to remove a pass, so whatever it captures must stay valid for all later frames.
void Renderer::AddOverlayPass(int order, std::function<void(RenderDevice&)> pass) { st().overlays.emplace(order, std::move(pass)); }


void Renderer::AddDebugDrawer(std::function<void(DebugDraw&)> drawer) { st().debugDrawers.push_back(std::move(drawer)); }
void Renderer::SetDebugOverlay(bool on) { st().debug = on; }
bool Renderer::debugOverlay() { return st().debug; }
void Renderer::SetGrid(bool on) { st().grid = on; }
bool Renderer::grid() { return st().grid; }

static bool SavePng(SDL_Surface* surf, const std::string& file) {
    if (IMG_SavePNG(surf, file.c_str()) != 0) {
        Log::Error("Screenshot " + file + " could not be written: " + IMG_GetError());
        return false;
    }
    return true;
}

bool Renderer::RenderToPng(const std::string& file, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    bool ok = false;
    // The inner block destroys the device before the renderer it draws with. Presenting then
    // flushes queued drawing into the surface, which the renderer does not own, so it can still be
    // saved once the renderer is gone.
    if (r) {
        {
            RenderDevice dev(r, surf);
            DrawFrame(dev);
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        ok = SavePng(surf, file);
    } else {
        Log::Error(std::string("Software renderer unavailable: ") + SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return ok;
}

bool Renderer::SaveDevicePng(RenderDevice& dev, const std::string& file) {
    int w = dev.width(), h = dev.height();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    // The file is written only if the pixels could be read; the surface is freed either way.
    bool ok = SDL_RenderReadPixels(dev.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, surf->pixels, surf->pitch) == 0 && SavePng(surf, file);
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace eng
