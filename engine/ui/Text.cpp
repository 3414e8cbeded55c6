#include "engine/ui/Text.h"

#include "engine/reflect/Register.h"

namespace eng {

TARVO_REGISTER(RegisterText) {
    TypeBuilder<Text>("Text")
        .Doc("A UI text label.")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Method<&Text::SetText>("SetText");
}

}  // namespace eng
