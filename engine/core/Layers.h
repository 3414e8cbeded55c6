#pragma once
// Named layers 0..31 and layer masks.
#include <string>
#include <string_view>

namespace eng {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    // Default ray-cast mask: every layer but "Ignore Raycast".
    static constexpr unsigned DefaultRaycastMask = ~(1u << IgnoreRaycast);
    // -1 when unknown.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string name);
    static bool IsInLayerMask(int layer, unsigned mask) { return (mask >> (unsigned(layer) & 31u)) & 1u; }
};

}  // namespace eng
