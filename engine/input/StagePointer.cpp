/*
 * Turns the frame's pointer events into collider hooks on stage objects. OnInput walks the events
 * in order, follows one primary pointer (the mouse, or a finger while finger_ is set) and asks
 * PickAt what lies beneath it; Hover and Send then deliver the hooks. hover_ and pressed_ carry
 * the state from frame to frame and are read again through get() at each use. The drag hook and a
 * last hover update come after the events, so they see the state the events left.
 */
#include "engine/input/StagePointer.h"

#include "engine/input/ScreenToWorld.h"
#include "engine/physics/Physics2D.h"

namespace eng {

GameObject* StagePointerInput::PickAt(Vec2 screen) {
    static thread_local std::vector<Collider2D*> found;
    Vec2 p = ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    // OverlapPointAll clears the reused buffer first, so nothing is left over from an earlier
    // pick.
    if (!Physics2D::OverlapPointAll(p, found)) return nullptr;
    // Sorted by z, then creation: the last of the nearest.
    Collider2D* best = found.front();
    float z = best->transform()->position().z;
    // Keeps the last entry of the leading run of equal z: with z values 1, 1, 3 the second
    // collider wins. This relies on the list being sorted.
    for (Collider2D* c : found) {
        if (c->transform()->position().z != z) break;
        best = c;
    }
    return best->gameObject();
}

void StagePointerInput::Send(GameObject* g, void (Component::*hook)()) {
    // Checked on each call, so an object deactivated in OnMouseUpAsButton gets no OnMouseUp.
    if (!g || !g->IsAlive() || !g->activeInHierarchy()) return;
    // Hooks may add, remove or destroy components: go by id.
    receivers_.clear();
    for (auto& c : g->components()) receivers_.push_back(c->id());
    for (size_t i = 0; i < receivers_.size(); ++i)
        if (auto* c = static_cast<Component*>(ResolveObject(receivers_[i]))) (c->*hook)();
}

void StagePointerInput::Hover(GameObject* now) {
    GameObject* old = hover_.get();
    if (old == now) return;
    // Stored before the hooks run, so hover_ already names the new object during OnMouseExit.
    hover_ = now;
    if (old) Send(old, &Component::OnMouseExit);
    if (now) Send(now, &Component::OnMouseEnter);
}

void StagePointerInput::OnInput() {
    pressedThisFrame_ = false;
    for (const PointerEvent& e : Input::events()) {
        const bool mouse = e.id == Input::kMouse;
        if (mouse) {
            mouseSeen_ = true;
            if (e.phase != PointerPhase::Move && e.button != 0) continue;
            if (finger_ != kNoFinger) continue;  // a finger is the primary pointer
        } else {
            // A finger that lands during a mouse press or beside another finger is not taken up
            // later; it needs a new Down.
            if (e.phase == PointerPhase::Down && finger_ == kNoFinger && !held_) finger_ = e.id;
            if (e.id != finger_) continue;
        }
        switch (e.phase) {
            case PointerPhase::Down: {
                if (held_) break;
                held_ = true;
                pressedThisFrame_ = true;
                blocked_ = PointerOverUI(e.id);
                GameObject* hit = blocked_ ? nullptr : PickAt(e.position);
                pressed_ = hit;
                if (hit) Send(hit, &Component::OnMouseDown);
                // Picked a second time because OnMouseDown may have moved or removed what was
                // there.
                Hover(blocked_ ? nullptr : PickAt(e.position));
                break;
            }
            case PointerPhase::Move:
                if (blocked_ && held_) Hover(nullptr);
                else if (!mouse || !PointerOverUI(e.id)) Hover(PickAt(e.position));
                else Hover(nullptr);
                break;
            case PointerPhase::Up: {
                if (!held_) break;
                held_ = false;
                GameObject* hit = blocked_ ? nullptr : PickAt(e.position);
                if (GameObject* p = pressed_.get()) {
                    if (hit == p) Send(p, &Component::OnMouseUpAsButton);
                    Send(p, &Component::OnMouseUp);
                }
                pressed_ = nullptr;
                blocked_ = false;
                if (mouse) {
                    Hover(PointerOverUI(e.id) ? nullptr : PickAt(e.position));
                } else {
                    finger_ = kNoFinger;
                    Hover(nullptr);
                }
                break;
            }
        }
    }
    // The press frame sends no drag, even when the pointer also moved in it.
    if (held_ && !pressedThisFrame_)
        if (GameObject* p = pressed_.get()) Send(p, &Component::OnMouseDrag);
    // What lies under a pointer that did not move can change too (objects and camera move).
    if (finger_ != kNoFinger) {
        if (!blocked_)
            for (int i = 0; i < Input::touchCount(); ++i)
                if (Input::GetTouch(i).fingerId == finger_) Hover(PickAt(Input::GetTouch(i).position));
    } else if (mouseSeen_ && !(held_ && blocked_)) {
        Hover(PointerOverUI(Input::kMouse) ? nullptr : PickAt(Input::mousePosition()));
    }
}

}  // namespace eng
