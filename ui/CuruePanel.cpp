/*
 * Draws a list of numbers as bars cloned from one hidden template and kept in itemList for reuse.
 * CreateItems decides how many bars exist and show, while UpdateItems only redraws them when the
 * count still equals barsInUse_. Both store the list in valueList first, because InitItem reads
 * its value from there. Start feeds random samples through the same path when sampleCount is
 * positive.
 */
#include "ui/CuruePanel.h"

#include <algorithm>
#include <string>

#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"

void CurueItem::Init(int index, float _value, eng::Color _color) {
    if (eng::Text* t = indexText.get()) t->SetText(std::to_string(index));
    eng::Image* bar = barImage.get();
    if (!bar) return;
    // A negative value gives a bar of height 0 rather than a negative size.
    if (auto* rt = bar->gameObject()->GetComponent<eng::RectTransform>()) rt->sizeDelta.y = std::max(_value, 0.0f);
    bar->color = _color;
}

void CuruePanel::Start() {
    if (sampleCount <= 0) return;
    std::vector<float> sample(static_cast<size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) sample[size_t(i)] = float(i + eng::Services::Get().random().Range(1, 10));
    CreateItems(sample);
}

void CuruePanel::CreateItems(const std::vector<float>& _valueList) {
    valueList = _valueList;
    eng::GameObject* tmpl = itemObj.get();
    if (tmpl) tmpl->SetActive(false);
    eng::GridLayoutGroup* g = grid.get();
    if (!tmpl || !g) return;
    // The pool only grows: with 5 bars made and 3 values nothing is created, and the loop below
    // hides bars 4 and 5.
    while (itemList.size() < valueList.size()) {
        CurueItem* item = Util::CreateItem<CurueItem>(tmpl, g->transform());
        if (!item) return;  // the template has no bar component: an asset fault, logged by its loader
        item->gameObject()->SetName("Bar" + std::to_string(itemList.size() + 1));
        itemList.emplace_back(item);
    }
    // Kept apart from itemList.size(), which also counts the hidden spare bars.
    barsInUse_ = valueList.size();
    if (fitCells) FitCells(valueList.size());
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (CurueItem* item = itemList[i].get()) item->gameObject()->SetActive(i < valueList.size());
        if (i < valueList.size()) InitItem(i);
    }
}

void CuruePanel::UpdateItems(const std::vector<float>& _valueList) {
    valueList = _valueList;
    if (valueList.empty() || valueList.size() != barsInUse_) return;
    for (size_t i = 0; i < valueList.size(); ++i) InitItem(i);
}

void CuruePanel::InitItem(size_t i) {
    CurueItem* item = i < itemList.size() ? itemList[i].get() : nullptr;
    if (!item) return;
    const eng::Color c = i < barColors.size() ? barColors[i] : barColor;
    const int index = int(i) + 1;
    item->Init(index, valueList[i] * times, c);
    // With labelEvery 5 the numbers 1, 5, 10, 15 show. The test for <= 1 comes before the modulo,
    // so a labelEvery of 0 never divides by zero.
    if (eng::Text* t = item->indexText.get()) t->SetEnabled(index == 1 || labelEvery <= 1 || index % labelEvery == 0);
}

void CuruePanel::FitCells(size_t count) {
    eng::GridLayoutGroup* g = grid.get();
    auto* rt = g ? g->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt || count == 0) return;
    // The width left for bars after padding and gaps. A grid 320 wide with padding 10 + 10,
    // spacing 2 and 100 bars leaves 320 - 20 - 198 = 102, so each cell is 1.02 wide. The minimum
    // of 1 keeps cells visible when the gaps eat up the room, but the row is then wider than the
    // grid.
    const float room = rt->width() - float(g->paddingLeft + g->paddingRight) - g->spacing.x * float(count - 1);
    g->cellSize.x = std::max(room / float(count), 1.0f);
    g->constraint = eng::GridConstraint::FixedRowCount;
    g->constraintCount = 1;
}

TARVO_REGISTER(RegisterCuruePanel) {
    eng::TypeBuilder<CurueItem>("CurueItem")
        .Doc("One bar of a bar chart: the bar image and its number.")
        .Field("barImage", &CurueItem::barImage)
        .Field("indexText", &CurueItem::indexText);
    eng::TypeBuilder<CuruePanel>("CuruePanel")
        .Doc("Bar chart: one bar per value in a grid, times units tall per unit of value.")
        .Field("times", &CuruePanel::times)
        .Field("barColor", &CuruePanel::barColor)
        .Field("grid", &CuruePanel::grid)
        .Field("itemObj", &CuruePanel::itemObj)
        .Field("sampleCount", &CuruePanel::sampleCount)
        .Field("fitCells", &CuruePanel::fitCells)
        .Field("labelEvery", &CuruePanel::labelEvery);
}
