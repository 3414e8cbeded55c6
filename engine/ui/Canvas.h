#pragma once
// Root canvas (screen-space overlay) and its scaler, canvas groups (alpha, interactable, raycast
// blocking) and rect masks (clip children to a rect). Canvases draw after the world, in ascending
// sortingOrder; inside a canvas, in hierarchy order (later siblings on top).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    // Canvas units → output pixels.
    float scaleFactor() const;
    // Size of the canvas rect in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    RectState rootState() const;
    bool isRootCanvas() const;
    // Enabled root canvases in draw order, into `out` (cleared first; its capacity is reused).
    static void RootCanvases(std::vector<Canvas*>& out);
};

// The root canvases of one walk over the UI, in a buffer kept from frame to frame; a walk started
// inside another one gets a buffer of its own.
class RootCanvasList {
public:
    RootCanvasList();
    ~RootCanvasList();
    RootCanvasList(const RootCanvasList&) = delete;
    RootCanvasList& operator=(const RootCanvasList&) = delete;
    std::vector<Canvas*>::const_iterator begin() const { return list_->begin(); }
    std::vector<Canvas*>::const_iterator end() const { return list_->end(); }

private:
    std::vector<Canvas*> own_;
    std::vector<Canvas*>* list_;
    bool borrowed_ = false;
};

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;  // 0 width .. 1 height, blended logarithmically
    float scaleFactor = 1;         // constant pixel size mode

    void SetReferenceResolution(Vec2 r) { referenceResolution = r; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = m; }
    // The scale for a screen of w×h pixels.
    float ScaleFor(int w, int h) const;

    // The 16:9 rule: match the width (0) or the height (1) for a w×h screen; a square screen keeps
    // `current`. Portrait: height/width >= rate → 0, else 1. Landscape: width/height < rate → 0, else 1.
    static float MatchForScreen(int w, int h, float current, float middleRate = 1.778f);
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void SetAlpha(float a) { alpha = a; }
};

class RectMask2D : public Component {};

// Sizing a full-screen background picture of native size a×b to cover a c×d canvas.
struct BackgroundFit {
    Vec2 anchor;  // anchorMin = anchorMax
    Vec2 pivot;
    Vec2 size;
    bool topAnchored = false;  // anchored position becomes (0, 0)
};
BackgroundFit FitBackground(Vec2 picture, Vec2 canvas);

// Output size the UI lays out for: the drawn device during a frame, else the services' screen.
Vec2 UIScreenSize();
// Alpha of the canvas groups above (and on) an object, and whether they let it be hit / used.
float GroupAlpha(const GameObject* go);
bool GroupAllowsRaycast(const GameObject* go);
bool GroupInteractable(const GameObject* go);
// The same answer from the canvas groups found on the way up at the last change of the hierarchy.
class GroupInteractableCache {
public:
    bool Get(const GameObject* go);

private:
    std::vector<Ref<CanvasGroup>> groups_;
    uint64_t epoch_ = 0;
    const GameObject* of_ = nullptr;
};

}  // namespace eng
