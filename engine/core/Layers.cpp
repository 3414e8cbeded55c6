/*
 * Maps layer numbers 0 to 31 to names and back through one shared table, which starts with a few
 * built-in names and can be changed by Define.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = names();
    // Unnamed slots never match, and the lowest number wins when two layers share a name.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? names()[layer] : std::string(); }
void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}

}  // namespace eng
