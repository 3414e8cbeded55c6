/*
 * Keeps the list of enabled drawables and supplies what is needed to place and order them.
 * OnEnable and OnDisable maintain the list, which holds plain pointers and owns nothing. SortKey
 * turns layer names, orders and groups into integers, and WorldPose gives the pose whose points
 * WorldView::ToScreen maps to output pixels. Layer names, reported names and the serial counter
 * are shared by the whole program.
 */
#include "engine/render/Renderable.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace eng {
namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> n{"Background", "Default", "Foreground"};
    return n;
}
std::vector<std::string>& Reported() {
    static std::vector<std::string> r;
    return r;
}
uint64_t g_serial = 0;
std::vector<Renderable*>& List() {
    static std::vector<Renderable*> l;
    return l;
}
}  // namespace

void SortingLayers::Define(std::vector<std::string> backToFront) {
    // A missing "Default" becomes the backmost layer. Rank relies on its presence to end its
    // fallback call.
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end()) backToFront.insert(backToFront.begin(), "Default");
    LayerNames() = std::move(backToFront);
}

const std::vector<std::string>& SortingLayers::names() { return LayerNames(); }

int SortingLayers::Rank(std::string_view name) {
    auto& n = LayerNames();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    if (!name.empty()) {
        auto& rep = Reported();
        if (std::find(rep.begin(), rep.end(), name) == rep.end()) {
            rep.emplace_back(name);
            Log::Error("Unknown sorting layer \"" + std::string(name) + "\"; drawn on \"Default\"");
        }
    }
    return Rank("Default");
}

Vec2 WorldView::ToScreen(Vec3 w) const {
    // The camera's rotation is undone, then y is flipped: with an unrotated camera at the origin,
    // 100 pixels per unit and half sizes 400 and 300, (1, 1) maps to (500, 200).
    float dx = w.x - camPos.x, dy = w.y - camPos.y;
    float lx = cosR * dx + sinR * dy, ly = -sinR * dx + cosR * dy;
    return {halfW + lx * pixelsPerUnit, halfH - ly * pixelsPerUnit};
}

Renderable::Renderable() : serial_(++g_serial) {}

Renderable::~Renderable() { OnDisable(); }

void Renderable::OnEnable() {
    if (listIndex_ >= 0) return;
    auto& l = List();
    listIndex_ = int(l.size());
    l.push_back(this);
}

void Renderable::OnDisable() {
    if (listIndex_ < 0) return;
    auto& l = List();
    Renderable* last = l.back();
    // The last entry fills the gap, so the list's order can change. listIndex_ is reset at the end
    // because this object may itself be the last entry.
    l[size_t(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    l.pop_back();
    listIndex_ = -1;
}

const std::vector<Renderable*>& Renderable::all() { return List(); }

// Adding 2^31 makes a negative order non-negative, so order -1 sorts just below 0 and no order
// spills into the rank above.
static int64_t Pack(int rank, int order) { return (int64_t(rank) << 32) + (int64_t(order) + (int64_t(1) << 31)); }

void Renderable::SortKey(WorldQuad& q) {
    // The stored rank is one higher than the layer's, which leaves 0 to mean not looked up yet.
    if (rankedName_ != sortingLayerName || rank_ == 0) {
        rankedName_ = sortingLayerName;
        rank_ = SortingLayers::Rank(sortingLayerName) + 1;
    }
    int64_t own = Pack(rank_, sortingOrder);
    const SortingGroup* g = nullptr;
    // Walks up from the object itself and stops at the nearest enabled group, so an outer group
    // has no say.
    for (const GameObject* o = gameObject(); o && !g; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        if (auto* sg = o->GetComponent<SortingGroup>(); sg && sg->isActiveAndEnabled()) g = sg;
    if (g) {
        q.sortHi = Pack(SortingLayers::Rank(g->sortingLayerName) + 1, g->sortingOrder);
        q.group = g->gameObject()->id().index;
        q.sortLo = own;
    } else {
        q.sortHi = own;
        q.group = 0;
        q.sortLo = 0;
    }
    q.seq = serial_;
}

void Renderable::WorldPose(Vec3& pos, float& rotZ, Vec2& scale) const {
    const Transform* t = transform();
    Vec3 s = t->lossyScale();
    scale = {s.x, s.y};
    pos = t->position();
    rotZ = t->eulerAngles().z;
    // Bodies are drawn between their last two physics steps.
    Vec2 off = Physics2D::DrawOffset(t, Physics2D::interpolationAlpha());
    pos.x += off.x;
    pos.y += off.y;
}

}  // namespace eng
