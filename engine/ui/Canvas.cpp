/*
 * Keeps a list of enabled canvases, from which the roots are picked and sorted for each walk over
 * the UI. The scaler turns the screen size into a scale factor; size and rootState both derive
 * from it, so layout and the mapping to pixels agree. Canvas group questions are answered by
 * walking up the transform parents, with a cached variant for callers that ask every frame.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace eng {
namespace {
// Holds raw pointers without owning them, so a canvas has to take itself out before it dies.
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> l;
    return l;
}
const GameObject* ParentObject(const GameObject* g) {
    const Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

Vec2 UIScreenSize() { return {float(Camera::ScreenWidth()), float(Camera::ScreenHeight())}; }

void Canvas::OnEnable() {
    auto& l = List();
    // A canvas entered twice would be walked twice.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    UIEventSystem::Ensure();
}

void Canvas::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Covers a canvas destroyed while still listed; removing one that has already left does nothing.
Canvas::~Canvas() { OnDisable(); }

bool Canvas::isRootCanvas() const {
    // Any Canvas component above makes this one nested, even a disabled one.
    for (const GameObject* g = ParentObject(gameObject()); g; g = ParentObject(g))
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    Vec2 s = UIScreenSize();
    if (auto* sc = gameObject()->GetComponent<CanvasScaler>(); sc && sc->enabled()) return sc->ScaleFor(int(s.x), int(s.y));
    return 1;
}

Vec2 Canvas::size() const {
    Vec2 s = UIScreenSize();
    float k = scaleFactor();
    // On a 1280x720 screen with a scale of 2/3 the canvas measures 1920x1080 units.
    return {s.x / k, s.y / k};
}

RectState Canvas::rootState() const {
    Vec2 screen = UIScreenSize();
    float k = scaleFactor();
    RectState r;
    r.size = {screen.x / k, screen.y / k};
    r.pivot = {0.5f, 0.5f};
    // Canvas units (origin at the centre, y up) → pixels (origin top-left, y down).
    r.toScreen = {k, 0, 0, -k, screen.x * 0.5f, screen.y * 0.5f};
    return r;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    // The list is in order of enabling, and the stable sort below keeps that order for canvases
    // with equal sortingOrder.
    for (Canvas* c : List())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Insertion sort: stable, and no scratch buffer for the handful of canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

namespace {
std::vector<Canvas*> g_rootCanvasBuffer;
bool g_rootCanvasBufferBusy = false;
}  // namespace

RootCanvasList::RootCanvasList() : list_(&own_) {
    // Only the outermost walk takes the shared buffer. Refilling it from a nested walk would
    // invalidate the iterators the outer one is using, so the nested walk fills own_.
    if (!g_rootCanvasBufferBusy) {
        g_rootCanvasBufferBusy = borrowed_ = true;
        list_ = &g_rootCanvasBuffer;
    }
    Canvas::RootCanvases(*list_);
}

RootCanvasList::~RootCanvasList() {
    // Only the borrower clears the flag; a nested list doing so would free the buffer while the
    // outer walk still reads it.
    if (borrowed_) g_rootCanvasBufferBusy = false;
}

float CanvasScaler::ScaleFor(int w, int h) const {
    // A scale of zero or less falls back to 1, since Canvas::size divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blending logarithms treats doubling and halving as equal and opposite. A 3840x540 screen
    // against 1920x1080 gives lw = 1 and lh = -1; at m = 0.5 they cancel to a scale of 1, where a
    // plain average of 2 and 0.5 would give 1.25.
    float lw = std::log2(float(w) / referenceResolution.x), lh = std::log2(float(h) / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

// At the default rate 2400x1080 (2.22) gives 1 and 1080x2400 gives 0. Exact 16:9 is 1.7778, just
// under the rate, so 1920x1080 gives 0 and 1080x1920 gives 1.
float CanvasScaler::MatchForScreen(int w, int h, float current, float middleRate) {
    if (w < h) return float(h) / float(w) >= middleRate ? 0.0f : 1.0f;
    if (w > h) return float(w) / float(h) < middleRate ? 0.0f : 1.0f;
    return current;
}

BackgroundFit FitBackground(Vec2 pic, Vec2 canvas) {
    BackgroundFit f;
    float a = pic.x, b = pic.y, c = canvas.x, d = canvas.y;
    // A picture without a size would divide by zero below; it is stretched to the canvas instead.
    if (a <= 0 || b <= 0) return {{0.5f, 0.5f}, {0.5f, 0.5f}, canvas, false};
    if (c > d && a / b > c / d) {
        // The picture is relatively wider, so the height fits and the sides overflow evenly:
        // 2000x1000 on 1600x900 becomes 1800x900.
        f = {{0.5f, 0.5f}, {0.5f, 0.5f}, {a * d / b, d}, false};
    } else if (c > d) {
        // The width fits and the surplus height hangs off the bottom, keeping the top edge in
        // view: 1000x1000 on 1600x900 becomes 1600x1600.
        f = {{0.5f, 1}, {0.5f, 1}, {c, b * c / a}, true};
    } else {
        f = {{0.5f, 0.5f}, {0.5f, 0.5f}, {c, b * c / a}, false};
    }
    return f;
}

float GroupAlpha(const GameObject* go) {
    float a = 1;
    // Enabled groups multiply: 0.5 on the object and 0.5 on a parent give 0.25.
    for (const GameObject* g = go; g; g = ParentObject(g))
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) a *= cg->alpha;
    return a;
}

bool GroupAllowsRaycast(const GameObject* go) {
    for (const GameObject* g = go; g; g = ParentObject(g))
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->blocksRaycasts) return false;
    return true;
}

bool GroupInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = ParentObject(g))
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->interactable) return false;
    return true;
}

bool GroupInteractableCache::Get(const GameObject* go) {
    // A different object or any change of the hierarchy epoch rebuilds the list; otherwise the
    // walk up the parents is skipped.
    if (go != of_ || epoch_ != GameObject::structureEpoch()) {
        groups_.clear();
        for (const GameObject* g = go; g; g = ParentObject(g))
            if (auto* cg = g->GetComponent<CanvasGroup>()) groups_.push_back(cg);
        of_ = go;
        epoch_ = GameObject::structureEpoch();
    }
    // Both flags are read fresh on each call, so toggling them needs no rebuild. A group that is
    // gone is skipped.
    for (const Ref<CanvasGroup>& r : groups_)
        if (CanvasGroup* cg = r.get(); cg && cg->enabled() && !cg->interactable) return false;
    return true;
}

TARVO_REGISTER(RegisterCanvas) {
    RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    TypeBuilder<Canvas>("Canvas").Doc("Root of a screen-space UI tree.").Field("sortingOrder", &Canvas::sortingOrder);
    TypeBuilder<CanvasScaler>("CanvasScaler")
        .Doc("Scales the canvas with the screen: reference resolution, match width (0) .. height (1).")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Method<&CanvasScaler::SetMatchWidthOrHeight>("SetMatchWidthOrHeight");
    TypeBuilder<CanvasGroup>("CanvasGroup")
        .Doc("Alpha, interactable and raycast blocking for a UI subtree.")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Method<&CanvasGroup::SetAlpha>("SetAlpha");
    TypeBuilder<RectMask2D>("RectMask2D").Doc("Clips the UI below it (drawing and pointers) to its rect.");
}

}  // namespace eng
