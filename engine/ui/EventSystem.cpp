/*
 * Feeds each input event to Process, which finds the pointer's state, tests what lies under it,
 * updates hover and then sends the down, drag, up and click callbacks. A press captures its press,
 * click and drag targets, and these stay fixed until the release or until a drag takes the press
 * over. Targets and hovered objects are held as Refs and looked up again before use, because a
 * callback may destroy them. Ensure ties the single instance to the current world and has to run
 * before input can reach the UI.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalk.h"

namespace eng {
namespace {

GameObject* ParentOf(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// The nearest object at or above `start` with an enabled component implementing I.
template <class I>
GameObject* HandlerFor(GameObject* start) {
    // Walking up lets a hit on a label or icon inside a button reach the button itself.
    for (GameObject* g = start; g; g = ParentOf(g))
        for (auto& c : g->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// Sends to every enabled component of `go` implementing I.
template <class I, class M>
void Send(GameObject* go, M method, const PointerEventData& d) {
    if (!go) return;
    // Collected before anything is called, since a handler may change the component list. Each one
    // is checked again just before its call, so a component disabled or destroyed by an earlier
    // handler is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.push_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) (dynamic_cast<I*>(c)->*method)(d);
}

}  // namespace

UIEventSystem& UIEventSystem::Get() {
    static UIEventSystem s;
    return s;
}

void UIEventSystem::Ensure() {
    if (!World::Exists()) return;
    UIEventSystem& s = Get();
    World& w = W();
    // A frame count that went backwards also means a new world, even one at the same address;
    // pointer states from the old one are dropped.
    if (s.world_ != &w || w.frameCount() < s.lastFrame_) s.Reset();
    s.world_ = &w;
    s.lastFrame_ = w.frameCount();
    w.AddSystem(&s);
    StageView::Get().pointerOverUI = [](int id) { return UIEventSystem::Get().PointerOverUI(id); };
}

void UIEventSystem::Reset() {
    pointers_.clear();
}

// An unknown id gets a fresh state. States stay after the pointer lifts and are cleared only by
// Reset.
UIEventSystem::PointerState& UIEventSystem::State(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

GameObject* UIEventSystem::RaycastUI(Vec2 screen) const {
    GameObject* top = nullptr;
    auto visit = [&](GameObject* go, const UIWalkState& ws, const UIWalkState&) {
        if (!ws.raycast || !ws.Inside(screen)) return;
        for (auto& c : go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // A rect scaled to zero has no inverse and cannot be hit.
            if (ws.rect.toScreen.Determinant() == 0) continue;
            // The pixel is taken into the rect's own space, so rotated and scaled elements need
            // only a plain bounds test, edges included.
            Vec2 l = ws.rect.toScreen.Inverse().Apply(screen);
            UIRect r = ws.rect.rect();
            // A later hit overwrites an earlier one, so the object visited last wins.
            if (l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height) top = go;
        }
    };
    WalkAllCanvases(visit);
    return top;
}

GameObject* UIEventSystem::Hit(Vec2 screen, bool& ui) const {
    GameObject* g = RaycastUI(screen);
    ui = g != nullptr;
    // The world is asked only when no UI was hit; `ui` tells the caller which of the two answered.
    if (!g && worldRaycaster_) g = worldRaycaster_(screen);
    return g;
}

bool UIEventSystem::PointerOverUI(int id) const {
    const PointerState* known = nullptr;
    for (auto& p : pointers_)
        if (p.id == id) known = &p;
    // A press that began on UI keeps the pointer with the UI even after it has slid off, so the
    // stage does not pick up the drag halfway.
    if (known && known->down && known->pressOnUI) return true;
    // Stage input may ask before this frame's events reached the UI: test the latest position.
    const auto& ev = Input::events();
    // Runs backwards so the newest event of this pointer decides.
    for (size_t i = ev.size(); i-- > 0;)
        if (ev[i].id == id) return RaycastUI(ev[i].position) != nullptr;
    // No event this frame means the pointer has not moved, so the last result is reused. Pointers
    // without a state are tested at their current position below.
    if (known) return known->overUI;
    if (id == Input::kMouse) return RaycastUI(Input::mousePosition()) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).fingerId == id) return RaycastUI(Input::GetTouch(i).position) != nullptr;
    return false;
}

void UIEventSystem::SetHover(PointerState& p, GameObject* hit, const PointerEventData& d) {
    std::vector<GameObject*> now;
    // Every ancestor counts as hovered, so moving from one child of a button to another sends the
    // button neither exit nor enter.
    for (GameObject* g = hit; g; g = ParentOf(g)) now.push_back(g);
    // Exit what is no longer under the pointer (innermost first), then enter what is new (outermost first).
    std::vector<Ref<GameObject>> old = p.hovered;
    for (auto& r : old)
        if (GameObject* g = r.get(); g && std::find(now.begin(), now.end(), g) == now.end())
            Send<IPointerExitHandler>(g, &IPointerExitHandler::OnPointerExit, d);
    for (size_t i = now.size(); i-- > 0;) {
        GameObject* g = now[i];
        bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (!was) Send<IPointerEnterHandler>(g, &IPointerEnterHandler::OnPointerEnter, d);
    }
    p.hovered.clear();
    for (GameObject* g : now) p.hovered.push_back(g);
}

void UIEventSystem::Process(const PointerEvent& e) {
    PointerState& p = State(e.id);
    PointerEventData d;
    d.pointerId = e.id;
    d.position = e.position;
    // Must be worked out before p.position is overwritten below. A down or up of a pointer that is
    // not held gets no delta.
    d.delta = p.down || e.phase == PointerPhase::Move ? e.position - p.position : Vec2{};
    d.pressPosition = p.pressPosition;
    d.button = e.button;
    bool touch = e.id != Input::kMouse;
    // Only the left mouse button presses UI; other buttons just move the pointer.
    bool primary = touch || e.button == 0;
    // Leaves before any state changes, so the first press keeps its targets.
    if (e.phase == PointerPhase::Down && p.down && primary) return;  // a second down without an up
    bool ui = false;
    GameObject* hit = Hit(e.position, ui);
    p.overUI = ui;

    if (e.phase == PointerPhase::Down) {
        p.position = e.position;
        // Hover comes first, so a finger that has just landed sends enter before down.
        SetHover(p, hit, d);
        if (!primary) return;
        p.down = true;
        p.pressOnUI = ui;
        p.pressPosition = e.position;
        p.button = e.button;
        p.dragging = false;
        d.pressPosition = e.position;
        d.delta = {};
        GameObject* down = HandlerFor<IPointerDownHandler>(hit);
        GameObject* click = HandlerFor<IPointerClickHandler>(hit);
        // An element that handles only clicks still becomes the press target, so a drag can take
        // the press from it.
        p.press = down ? down : click;
        p.click = click;
        p.drag = HandlerFor<IDragHandler>(hit);
        p.eligibleForClick = click != nullptr;
        d.pointerPress = p.press.get();
        Send<IPointerDownHandler>(down, &IPointerDownHandler::OnPointerDown, d);
        return;
    }

    if (e.phase == PointerPhase::Move) {
        p.position = e.position;
        SetHover(p, hit, d);
        if (!p.down) return;
        d.pointerPress = p.press.get();
        GameObject* drag = p.drag.get();
        if (drag && !p.dragging) {
            // The threshold protects a click that is still possible. With nothing to click, the
            // drag starts at the first move.
            bool mayClick = p.eligibleForClick && p.click.get();
            float moved = (e.position - p.pressPosition).Magnitude();
            if (!mayClick || moved >= dragThreshold) {
                p.dragging = true;
                d.dragging = true;
                Send<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, d);
                // An object that is both pressed and dragged keeps its press, and can still be
                // clicked on release.
                if (p.press.get() && p.press.get() != drag) {
                    // The drag takes the press over: the pressed element lets go without a click.
                    Send<IPointerUpHandler>(p.press.get(), &IPointerUpHandler::OnPointerUp, d);
                    // Cleared so that the release does not send this element a second up.
                    p.press.Reset();
                    p.eligibleForClick = false;
                }
            }
        }
        // The move that starts the drag also delivers the first OnDrag.
        if (p.dragging && drag) {
            d.dragging = true;
            Send<IDragHandler>(drag, &IDragHandler::OnDrag, d);
        }
        return;
    }

    // Up.
    p.position = e.position;
    if (!p.down || !primary) {
        if (!touch) SetHover(p, hit, d);
        return;
    }
    // Cleared before the callbacks, so a handler that asks PointerOverUI gets the position under
    // the pointer, not the held press.
    p.down = false;
    d.pointerPress = p.press.get();
    d.dragging = p.dragging;
    // The order is up, click, then end of drag. After a takeover the press is empty and Send does
    // nothing.
    Send<IPointerUpHandler>(p.press.get(), &IPointerUpHandler::OnPointerUp, d);
    GameObject* clickNow = HandlerFor<IPointerClickHandler>(hit);
    // A click needs the same handler at press and release. Sliding from a button's icon to its
    // label still clicks; releasing on another button does not.
    if (p.eligibleForClick && clickNow && clickNow == p.click.get())
        Send<IPointerClickHandler>(clickNow, &IPointerClickHandler::OnPointerClick, d);
    if (p.dragging && p.drag.get()) Send<IEndDragHandler>(p.drag.get(), &IEndDragHandler::OnEndDrag, d);
    // Reset only after the sends above, which still read them.
    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
    p.dragging = false;
    p.eligibleForClick = false;
    p.pressOnUI = false;
    if (touch) {
        // A lifted finger leaves everything it was over.
        SetHover(p, nullptr, d);
        p.overUI = false;
    } else {
        // The mouse stays over what it released on, so hover follows the current hit.
        SetHover(p, hit, d);
    }
}

void UIEventSystem::OnInput() {
    // Kept up to date so that Ensure can notice a frame count that has gone backwards.
    if (World::Exists()) lastFrame_ = W().frameCount();
    const auto& events = Input::events();
    for (size_t i = 0; i < events.size(); ++i) Process(events[i]);
    // The wheel goes to the nearest scroll handler under the mouse.
    if (float notches = Input::wheelDelta(); notches != 0) {
        PointerEventData d;
        d.pointerId = Input::kMouse;
        d.position = Input::mousePosition();
        d.wheel = notches;
        // Uses the UI raycast alone, so world objects get no wheel events. Without a scroll
        // handler the target is null and Send returns.
        Send<IScrollHandler>(HandlerFor<IScrollHandler>(RaycastUI(d.position)), &IScrollHandler::OnScroll, d);
    }
}

}  // namespace eng
