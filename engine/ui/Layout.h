#pragma once
// Grid layout: places the active children (those with a RectTransform) in cells, row by row.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // Sets the own height to fit the rows (a content panel of a scroll view).
    bool fitContentHeight = false;

    // Columns and rows for `count` children in a rect of `width` canvas units.
    void GridSize(int count, float width, int& columns, int& rows) const;
    float PreferredHeight(int count, float width) const;
    // Places the children now (the UI does this before drawing and hit testing).
    void Arrange(const RectState& own);
    // With fitContentHeight, sets the own height to the rows now (a scroll view asks before it clamps,
    // so that content filled this frame is measured at its new size).
    void FitHeight();
    void LateUpdate() override;
    int ActiveChildCount() const;
};

}  // namespace eng
