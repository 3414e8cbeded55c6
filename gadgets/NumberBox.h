#pragma once
// A box showing one digit that steps 0..9 when pressed; conditions read curNumber.
#include "engine/core/Component.h"
#include "foundation/Events.h"

namespace eng {
class TextMesh;
}

class NumberBox : public eng::Component {
public:
    eng::Ref<eng::TextMesh> textMesh;
    int curNumber = 0;
    VoidEvent m_MouseDownEvent;

    void Start() override { UpdateNumber(); }
    // A press: step, show, the Switch sound, then m_MouseDownEvent.
    void OnMouseDown() override;
    // Step (9 wraps to 0) and show, without sound or event.
    void AddNumber();
    void UpdateNumber();
    void Validate(eng::LoadContext& ctx) const override;
};
