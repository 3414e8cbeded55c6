/*
 * Visits a canvas tree depth first, a parent before its children and siblings by index, and hands
 * the callback the state that applies to each object. The state is passed by value, so what one
 * branch changes never reaches its siblings. At each object, group settings are applied first,
 * then the grid arranges, then a copy is narrowed by the mask for the children.
 */
#pragma once
// Walks canvases in draw order with the placement, group alpha and clipping of each object.
// Internal to the UI toolkit.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// What an object inherits from its ancestors. The clip values mean something only while clipped is
// true.
struct UIWalkState {
    RectState rect;
    float alpha = 1;
    bool raycast = true;
    bool interactable = true;
    bool clipped = false;
    float clip[4] = {0, 0, 0, 0};  // screen x0, y0, x1, y1
    bool Inside(Vec2 p) const { return !clipped || (p.x >= clip[0] && p.x <= clip[2] && p.y >= clip[1] && p.y <= clip[3]); }
};

// Groups accumulate on the way down: alpha 0.5 inside 0.5 gives 0.25, and a nested group cannot
// turn raycast or interactable back on.
inline void ApplyGroups(GameObject* go, UIWalkState& ws) {
    if (auto* cg = go->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
        ws.alpha *= cg->alpha;
        ws.raycast = ws.raycast && cg->blocksRaycasts;
        ws.interactable = ws.interactable && cg->interactable;
    }
}

inline void ApplyMask(GameObject* go, UIWalkState& ws) {
    auto* m = go->GetComponent<RectMask2D>();
    if (!m || !m->enabled()) return;
    UIRect r = ws.rect.rect();
    // All four corners are transformed because the rect may be rotated. The clip is then the
    // upright box around them, which is larger than a rotated rect.
    Vec2 c[4] = {ws.rect.toScreen.Apply({r.x, r.y}), ws.rect.toScreen.Apply({r.x + r.width, r.y}),
                 ws.rect.toScreen.Apply({r.x, r.y + r.height}), ws.rect.toScreen.Apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A nested mask can only narrow the clip it inherits.
    if (ws.clipped) {
        x0 = std::max(x0, ws.clip[0]);
        y0 = std::max(y0, ws.clip[1]);
        x1 = std::min(x1, ws.clip[2]);
        y1 = std::min(y1, ws.clip[3]);
    }
    ws.clipped = true;
    ws.clip[0] = x0;
    ws.clip[1] = y0;
    // Masks that do not overlap would give a negative size. With 0..100 outside and 150..200
    // inside, x0 is 150 and x1 is 100, so x1 is raised to 150 and the width is zero.
    ws.clip[2] = std::max(x0, x1);
    ws.clip[3] = std::max(y0, y1);
}

// f(GameObject*, const UIWalkState& own, const UIWalkState& forChildren)
template <class F>
void WalkUI(GameObject* go, UIWalkState ws, F& f) {
    ApplyGroups(go, ws);
    // Must come before the loop below, which derives each child's rect from the placement the grid
    // sets.
    if (auto* g = go->GetComponent<GridLayoutGroup>(); g && g->isActiveAndEnabled()) g->Arrange(ws.rect);
    UIWalkState inner = ws;
    ApplyMask(go, inner);
    f(go, ws, inner);
    Transform* t = go->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        GameObject* ch = t->GetChild(i)->gameObject();
        // Skips the whole subtree. The object the walk starts from is not tested here.
        if (!ch->activeSelf()) continue;
        UIWalkState cs = inner;
        cs.rect = ChildRectState(inner.rect, ch, ch->GetComponent<RectTransform>());
        WalkUI(ch, cs, f);
    }
}

template <class F>
void WalkAllCanvases(F&& f) {
    for (Canvas* c : RootCanvasList()) {
        UIWalkState ws;
        ws.rect = c->rootState();
        WalkUI(c->gameObject(), ws, f);
    }
}

}  // namespace eng
