#pragma once
// The open panels in the order they were opened, the last on top. A panel goes on top when it shows
// and leaves when it hides; Escape and the Back key ask the top panel what to do. A modal panel keeps
// Back from reaching the panels under it even when it has nothing to do itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"

// What the stack asks of a panel.
class StackedPanel {
public:
    // Still open: an entry whose panel closed without telling the stack is dropped.
    virtual bool StackOpen() const = 0;
    // Escape / Back while this panel is on top: true when something happened.
    virtual bool OnBack() = 0;
    // Whether Back stops at this panel when its OnBack() did nothing.
    virtual bool BackModal() const { return true; }

protected:
    ~StackedPanel() = default;
};

class PanelStack {
public:
    // Puts the panel on top (moving it there when it is already open). `owner` is the panel's
    // component: an entry whose component is gone is dropped.
    void Push(eng::Component* owner, StackedPanel* panel);
    void Remove(const eng::Component* owner);
    // The open panel on top; nullptr when none is open.
    StackedPanel* Top();
    eng::Component* TopComponent();
    // One step back: asks the panels from the top down until one acts or a modal one stops it.
    bool Back();
    bool Contains(const eng::Component* owner) const;
    // Object names of the open panels, bottom first.
    std::vector<std::string> Names();
    int Size();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        eng::Ref<eng::Component> owner;
        StackedPanel* panel = nullptr;
    };
    void Prune();
    std::vector<Entry> entries_;
};
