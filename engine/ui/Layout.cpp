/*
 * Lays out child rects in a grid. GridSize turns a child count and a width into columns and rows,
 * and both the height measurement and the placement build on it, so they agree on the number of
 * rows. Each frame LateUpdate first fits the own height and then arranges, because the vertical
 * alignment depends on the final height.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Register.h"

namespace eng {

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    Transform* t = gameObject()->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        // This test must match the skip test in Arrange; otherwise the grid would be sized for a
        // different number of cells than it fills.
        if (c->activeSelf() && c->GetComponent<RectTransform>()) ++n;
    }
    return n;
}

void GridLayoutGroup::GridSize(int count, float width, int& cols, int& rows) const {
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. The minimum of 1
        // above keeps the divisor from being zero.
        rows = count > 0 ? (count + cols - 1) / cols : 0;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = count > 0 ? (count + rows - 1) / rows : 0;
        // Two children with 3 fixed rows give one column and 2 rows, so alignment works with the
        // rows in use.
        if (count < rows) rows = count;
    } else {
        // The last cell needs no spacing after it, so one spacing is added to the width before
        // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the
        // 0.001 keeps such an exact fit from rounding down to 2.
        float inner = width - float(paddingLeft + paddingRight) + spacing.x;
        cols = std::max(1, int(std::floor((inner + 0.001f) / std::max(1e-3f, cellSize.x + spacing.x))));
        rows = count > 0 ? (count + cols - 1) / cols : 0;
    }
    // Unused columns are dropped so that a short single row is aligned by its real width.
    if (count > 0 && constraint != GridConstraint::FixedRowCount) cols = std::min(cols, count);
}

float GridLayoutGroup::PreferredHeight(int count, float width) const {
    int cols, rows;
    GridSize(count, width, cols, rows);
    // Three rows of 100 with spacing 10 need 320 plus padding; with no rows just the padding
    // remains.
    return float(paddingTop + paddingBottom) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange(const RectState& own) {
    int count = ActiveChildCount();
    // With a fixed row count, zero children also mean zero columns, and the i % cols below would
    // divide by zero.
    if (count == 0) return;
    UIRect r = own.rect();
    int cols, rows;
    GridSize(count, r.width, cols, rows);
    float gridW = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    float gridH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // The alignment value is read as a 3 x 3 table, row by row from the upper left: 5 gives fx = 1
    // and fy = 0.5, the right edge at middle height.
    int a = int(childAlignment);
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    float startX = paddingLeft + (r.width - paddingLeft - paddingRight - gridW) * fx;
    float startY = paddingTop + (r.height - paddingTop - paddingBottom - gridH) * fy;  // from the top
    bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    Transform* t = gameObject()->transform();
    int i = 0;
    for (size_t k = 0; k < t->childCount(); ++k) {
        GameObject* c = t->GetChild(k)->gameObject();
        auto* rt = c->GetComponent<RectTransform>();
        if (!c->activeSelf() || !rt) continue;
        int col = i % cols, row = i / cols;
        // A right or lower start corner mirrors the index: in 3 columns, column 0 becomes 2.
        if (right) col = cols - 1 - col;
        if (lower) row = rows - 1 - row;
        float x = startX + col * (cellSize.x + spacing.x);
        float y = startY + row * (cellSize.y + spacing.y);
        // Anchors, size and position are overwritten on each pass, so values set on a child by
        // hand do not last.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // Anchors (0, 1) are the own rect's top-left corner.
        rt->SetAnchoredPosition({x + cellSize.x * rt->pivot.x, -(y + cellSize.y * (1 - rt->pivot.y))});
        ++i;
    }
}

void GridLayoutGroup::FitHeight() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    // Changing the height leaves the width alone, so the column count this height was computed
    // from still holds.
    if (fitContentHeight && rt) rt->SetSizeWithCurrentAnchors(1, PreferredHeight(ActiveChildCount(), rt->width()));
}

void GridLayoutGroup::LateUpdate() {
    FitHeight();
    RectState s;
    if (ComputeRectState(gameObject(), s)) Arrange(s);
}

TARVO_REGISTER(RegisterGridLayoutGroup) {
    RegisterEnum<GridCorner>("GridCorner", {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    RegisterEnum<GridConstraint>("GridConstraint", {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    TypeBuilder<GridLayoutGroup>("GridLayoutGroup")
        .Doc("Places active children in cells, row by row from the start corner.")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("childAlignment", &GridLayoutGroup::childAlignment)
        .Field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .Field("paddingRight", &GridLayoutGroup::paddingRight)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .Field("fitContentHeight", &GridLayoutGroup::fitContentHeight);
}

}  // namespace eng
