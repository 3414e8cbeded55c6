#pragma once
// Base of everything drawn in the world (sprites, tile maps, text meshes), and sorting layers.
// Draw order: sorting layer, then sorting order (a SortingGroup above sorts its whole subtree as one
// item), then texture (so equal keys batch), then creation order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class Camera;
class RenderDevice;
struct SpriteInfo;

class SortingLayers {
public:
    // Layer names from back to front; "Default" is always present.
    static void Define(std::vector<std::string> backToFront);
    static const std::vector<std::string>& names();
    // Rank of a layer (back to front); an unknown name logs one error and counts as "Default".
    static int Rank(std::string_view name);
};

// The view a drawable emits into: world → output pixels.
struct WorldView {
    RenderDevice* device = nullptr;
    Camera* camera = nullptr;
    float pixelsPerUnit = 1;  // output pixels per world unit
    Vec2 viewMin, viewMax;    // world-space bounds of what is visible (axis-aligned, with rotation)
    Vec2 ToScreen(Vec3 world) const;
    Vec2 camPos;
    float cosR = 1, sinR = 0;
    float halfW = 0, halfH = 0;
};

// One quad of the world pass, sorted before it is drawn.
struct WorldQuad {
    int64_t sortHi;  // group layer/order
    int64_t sortLo;  // own layer/order inside a group
    uint32_t group;  // 0: not in a sorting group
    TexKey tex;
    uint64_t seq;
    Vec2 p[4];
    QuadUV uv;
    Color color;
};

class Renderable : public Component {
public:
    Renderable();
    ~Renderable() override;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    // Appends this drawable's quads.
    virtual void Emit(const WorldView& view, std::vector<WorldQuad>& out) = 0;
    uint64_t serial() const { return serial_; }
    // Every enabled drawable of the world.
    static const std::vector<Renderable*>& all();

protected:
    // Fills the sort fields of a quad for this drawable (layer, order, sorting group).
    void SortKey(WorldQuad& q);
    // World pose of the object; a physics body's objects are drawn at its interpolated position.
    void WorldPose(Vec3& pos, float& rotZ, Vec2& scale) const;

private:
    uint64_t serial_;
    int listIndex_ = -1;
    std::string rankedName_;
    int rank_ = 0;
};

// Sorts a subtree of drawables as one item at its own layer and order.
class SortingGroup : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void SetSortingOrder(int o) { sortingOrder = o; }
};

}  // namespace eng
