#pragma once
// A bar chart widget: one bar per value, laid out by a grid, each bar `times` units tall per unit of
// its value and labelled with its number (from 1) under it. The statistics panel draws its chart
// with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GridLayoutGroup;
class Image;
class Text;
}  // namespace eng

// One bar: its image grows up from the bottom of its grid cell, its number under it.
class CurueItem : public eng::Component {
public:
    eng::Ref<eng::Image> barImage;
    eng::Ref<eng::Text> indexText;

    // The label reads `index`; the bar is `_value` units tall (its width stays) and `_color`.
    void Init(int index, float _value, eng::Color _color);
};

class CuruePanel : public eng::Component {
public:
    float times = 1;  // bar height per unit of value
    eng::Color barColor = eng::Color::White();
    eng::Ref<eng::GridLayoutGroup> grid;
    eng::Ref<eng::GameObject> itemObj;  // the bar template, hidden
    std::vector<float> valueList;
    std::vector<eng::Ref<CurueItem>> itemList;
    // Colours of single bars by index; a bar without one is `barColor`.
    std::vector<eng::Color> barColors;
    // How many sample values the chart shows when it starts (value i = i + 1 to 9); 0 for a chart
    // whose owner fills it.
    int sampleCount = 100;
    // When set, the bars share the grid's width in one row, however many there are.
    bool fitCells = false;
    // Which numbers show under the bars: the first and every labelEvery-th (1: all of them), so that
    // a chart of many narrow bars stays readable.
    int labelEvery = 1;

    void Start() override;
    // One bar per value, numbered from 1. Bars made before are used again first; those beyond the
    // list are hidden.
    void CreateItems(const std::vector<float>& _valueList);
    // Draws the bars again with new values of the same count; a list of another length (or an empty
    // one) changes nothing.
    void UpdateItems(const std::vector<float>& _valueList);
    // The bars in use: as many as the values of the last CreateItems.
    size_t BarCount() const { return barsInUse_; }

private:
    size_t barsInUse_ = 0;
    void InitItem(size_t i);
    void FitCells(size_t count);
};
