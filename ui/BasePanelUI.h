#pragma once
// Base of every panel: shown and hidden by activating its object.
#include "engine/core/Component.h"

class BasePanelUI : public eng::Component {
public:
    // Shown exactly when the panel's own object is active.
    virtual bool IsShow() const { return gameObject()->activeSelf(); }
    virtual void Show() { gameObject()->SetActive(true); }
    virtual void Hide() { gameObject()->SetActive(false); }
};
