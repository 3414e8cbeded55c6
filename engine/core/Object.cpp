/*
 * Gives each object a slot and generation on construction and retires them on release, so old ids
 * stop resolving. Freed slots are reused, last freed first.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {
using Slot = detail::ObjectSlot;
struct Table {
    std::vector<Slot> slots{1};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};
// Never destroyed: objects held by other statics may still be released during exit.
Table& table() {
    static Table* t = new Table;
    return *t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t idx;
    if (!t.free.empty()) {
        idx = t.free.back();
        t.free.pop_back();
    } else {
        idx = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may move the storage, so the pointer and count that ResolveObject reads must
        // be refreshed here.
        detail::g_objectSlots = t.slots.data();
        detail::g_objectSlotCount = t.slots.size();
    }
    t.slots[idx].ptr = this;
    id_ = {idx, t.slots[idx].gen};
    ++t.live;
}

Object::~Object() { ReleaseObjectId(this); }


void ReleaseObjectId(Object* o) {
    Table& t = table();
    ObjectId id = o->id_;
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A second release of the same object, such as from its destructor, stops here.
    if (s.gen != id.gen || s.ptr != o) return;
    s.ptr = nullptr;
    ++s.gen;
    // Generation 0 is skipped on wrap-around.
    if (s.gen == 0) s.gen = 1;
    t.free.push_back(id.index);
    --t.live;
}

size_t LiveObjectCount() { return table().live; }

}  // namespace eng
