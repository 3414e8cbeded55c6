#pragma once
// A UI text label.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 40;
    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace eng
