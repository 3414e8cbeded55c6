/*
 * Keeps the open panels in a vector whose back is the top. Queries that depend on which panels are
 * open prune first, so closed or destroyed ones drop out without having to report it.
 */
#include "ui/PanelStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void PanelStack::Push(eng::Component* owner, StackedPanel* panel) {
    if (!owner || !panel) return;
    // Removing first moves an already open panel to the top instead of listing it twice.
    Remove(owner);
    entries_.push_back({eng::Ref<eng::Component>(owner), panel});
}

void PanelStack::Remove(const eng::Component* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return !e.owner.get() || e.owner.get() == owner; });
}

void PanelStack::Prune() {
    // The owner is tested first because the panel pointer is raw and is usable only while its
    // component lives.
    std::erase_if(entries_, [](const Entry& e) { return !e.owner.get() || !e.panel->StackOpen(); });
}

StackedPanel* PanelStack::Top() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().panel;
}

eng::Component* PanelStack::TopComponent() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().owner.get();
}

bool PanelStack::Back() {
    Prune();
    // A copy: the panel that acts may open or close others.
    std::vector<Entry> order = entries_;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Checked again for each entry, as an earlier OnBack() may have closed or destroyed this
        // one.
        if (!it->owner.get() || !it->panel->StackOpen()) continue;
        if (it->panel->OnBack()) return true;
        if (it->panel->BackModal()) return false;
    }
    return false;
}

bool PanelStack::Contains(const eng::Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner.get() == owner; });
}

std::vector<std::string> PanelStack::Names() {
    Prune();
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.owner->gameObject()->name());
    return names;
}

int PanelStack::Size() {
    Prune();
    return int(entries_.size());
}
