/*
 * Presents the best times held by GameCtrl in two views of one panel: summary buttons per level
 * type, and rows with a chart for one type. A summary button finds the panel through UIManager and
 * calls ShowLevelAnalysis, which fills the detail view and then swaps the views. No separate
 * variable records which view is up: the active flag of scroolObject decides it, and OnBack relies
 * on that. Row objects are pooled in anlevelItems, hidden and refilled instead of destroyed. A
 * time of 0 or less counts as no time.
 */
#include "ui/AnalysisPanel.h"

#include <algorithm>
#include <numeric>

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "ui/CuruePanel.h"
#include "ui/GamePanelUtil.h"
#include "ui/UIManager.h"

namespace {
// Does nothing for an empty reference, like SetColor and ShowButton below, so callers need not
// check each widget.
void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* label = t.get()) label->text = s;
}
void SetColor(const eng::Ref<eng::Image>& i, eng::Color c) {
    if (eng::Image* img = i.get()) img->color = c;
}
void SetActive(const eng::Ref<eng::GameObject>& g, bool on) { gamepanels::SetActive(g.get(), on); }
void ShowButton(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
std::string StateWord(bool cleared) {
    return cleared ? gamepanels::Loc("ui_cleared", "通关") : gamepanels::Loc("ui_not_cleared", "未通关");
}
std::string Title() { return gamepanels::Loc("ui_time_stats", "时长统计"); }
}  // namespace

// ---------------------------------------------------------------- the summary buttons

void AnalysisBtnItem::Start() {
    if (eng::Button* b = btn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&AnalysisBtnItem::OnBtnPress>(this));
}

void AnalysisBtnItem::OnBtnPress() {
    gamepanels::PlayClick();
    if (AnalysisPanel* p = AnalysisPanel::Current()) p->ShowLevelAnalysis(levelType);
}

// Runs at every opening of the panel, so the text follows the newest times. The type is stored
// before the early return because OnBtnPress passes it on.
void AnalysisBtnItem::Init(LevelType _levelType) {
    levelType = _levelType;
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc || levelType == LevelType::None) return;  // the "all" button keeps its scene look
    std::vector<float> times = gc->GetClearTimeListByLevelType(levelType);
    float total = std::accumulate(times.begin(), times.end(), 0.0f);
    // The word "cleared" needs both a passed type and a time for every level. all_of is true for
    // an empty list, so without levels the pass flag alone decides.
    bool allTimed = std::all_of(times.begin(), times.end(), [](float t) { return t > 0; });
    bool passed = gc->IsLevelTypePass(levelType);
    SetColor(bgImage, gc->GetLevelTypeColor(levelType));
    const std::string name = gc->GetLevelTypeDesc(levelType);
    const std::string time = AnalysisPanel::GetStrTimeHMS(total);
    if (levelType == LevelType::EX || levelType == LevelType::EX_SCALE)
        SetText(nameAndTimeText, gamepanels::Loc("level_ex") + "·" + name + "   " + time);
    else SetText(nameAndTimeText, name + "   " + time);
    SetText(stateText, StateWord(passed && allTimed));
}

// ---------------------------------------------------------------- the rows

void AnalysisLevelItem::Init(LevelType lt, int id) {
    // Rows are reused, so this undoes an earlier HideAllLevelItem.
    gameObject()->SetActive(true);
    levelType = lt;
    levelId = id;
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    eng::Color c = gc->GetLevelTypeColor(lt);
    // Even ids get a lighter shade, so that neighbouring rows can be told apart.
    if (id % 2 == 0) c = c + eng::Color(0.1f, 0.1f, 0.1f, 1);
    // The sum can pass 1: a red of 0.95 becomes 1.05 and is cut back to 1. Alpha had 1 added as
    // well and is cut in the same way.
    c = {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), std::min(c.a, 1.0f)};
    SetColor(bgImage, c);
    float t = gc->GetClearTime(id);
    // Turns the level id into a number within its type: with a base of 100, id 103 reads as 3. A
    // negative base counts as 0, which leaves the id as it is.
    int number = id - std::max(0, LevelTypeBase(lt));
    SetText(nameAndTimeText, gc->GetLevelTypeDesc(lt) + std::to_string(number) + "    " + AnalysisPanel::GetStrTimeHMS(t));
    SetText(stateText, StateWord(t > 0 && gc->IsLevelPass(lt, id)));
}

// ---------------------------------------------------------------- the panel

AnalysisPanel* AnalysisPanel::Current() { return UIManager::FindPanel<AnalysisPanel>(); }

// Long times stay in seconds too; they are not split into hours and minutes.
std::string AnalysisPanel::GetStrTimeHMS(float time) { return gamepanels::SecondsText(time) + "s"; }

// Finds the largest time, then divides each time by it: {10, 0, 40} gives {0.25, 0, 1}. If no time
// is positive, top stays 0 and the check prevents a division by it. The result has one entry per
// input, so both share their indexes.
std::vector<float> AnalysisPanel::BarHeights(const std::vector<float>& times) {
    float top = 0;
    for (float t : times) top = std::max(top, t);
    std::vector<float> h;
    h.reserve(times.size());
    for (float t : times) h.push_back(top > 0 && t > 0 ? t / top : 0);
    return h;
}

// Averages the timed levels only, so that levels without a time do not pull the limit down. {10,
// 20, 0, 60} averages 30, which puts the limit at 37.5 and marks only the 60. With fewer than two
// timed levels nothing is slow.
std::vector<bool> AnalysisPanel::SlowBars(const std::vector<float>& times) {
    float sum = 0;
    int timed = 0;
    for (float t : times)
        if (t > 0) {
            sum += t;
            ++timed;
        }
    std::vector<bool> slow;
    slow.reserve(times.size());
    const float limit = timed ? sum / float(timed) * kSlowFactor : 0;
    for (float t : times) slow.push_back(timed > 1 && t > limit);
    return slow;
}

void AnalysisPanel::Init() {
    BasePanelUI::Init();
    // The template is only the source for the copies made by CreateLevelItem, so it must not show
    // up as a row itself.
    SetActive(levelItemTemplate, false);
}

void AnalysisPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = back1Btn.get()) b->onClick.AddListener(D::Make<&AnalysisPanel::OnBack1>(this));
    if (eng::Button* b = back2Btn.get()) b->onClick.AddListener(D::Make<&AnalysisPanel::OnBack2>(this));
}

void AnalysisPanel::Show() {
    BasePanelUI::Show();
    SetColor(titleImage, titleBgDefautColor);
    ShowButton(back2Btn, false);
    ShowButton(back1Btn, true);
    // Refilled at each opening, since best times may have changed since the last one.
    UpdateBtnItem();
}

// Looks only at the object's own flag, so it does not tell whether the panel is open. An empty
// reference counts as the summary, and Back then closes the panel.
bool AnalysisPanel::InDetail() const {
    const eng::GameObject* s = scroolObject.get();
    return s && s->activeSelf();
}

bool AnalysisPanel::OnBack() {
    if (InDetail()) ShowSummary();
    else Hide();
    return true;
}

void AnalysisPanel::OnBack1() {
    gamepanels::PlayClick();
    Hide();
}

void AnalysisPanel::OnBack2() {
    gamepanels::PlayClick();
    ShowSummary();
}

void AnalysisPanel::UpdateBtnItem() {
    // Holds pointers to the member references, and the loop skips unset ones. allBtn gets None,
    // for which Init changes no text or colour.
    const std::pair<eng::Ref<AnalysisBtnItem>*, LevelType> items[] = {
        {&easyBtn, LevelType::Easy}, {&normalBtn, LevelType::Normal}, {&hardBtn, LevelType::Hard},
        {&hellBtn, LevelType::Hell}, {&exBtn, LevelType::EX},         {&exScaleBtn, LevelType::EX_SCALE},
        {&allBtn, LevelType::None}};
    for (auto& [ref, type] : items)
        if (AnalysisBtnItem* b = ref->get()) b->Init(type);
}

void AnalysisPanel::ShowLevelAnalysis(LevelType levelType) {
    GameCtrl* gc = GameCtrl::Instance();
    // None has no detail view: only the title is reset, and whichever view is up stays.
    if (levelType == LevelType::None || !gc) {
        SetColor(titleImage, titleBgDefautColor);
        SetText(titleText, Title());
        return;
    }
    SetColor(titleImage, gc->GetLevelTypeColor(levelType));
    SetText(titleText, gc->GetLevelTypeDesc(levelType));
    // Coming from the summary, the rows are filled while the detail view is still off, so the swap
    // below reveals finished content.
    UpdateAnalysisItems(levelType);
    // Views and back buttons change together, and ShowSummary makes the opposite switch. A change
    // to one of the two methods needs its counterpart in the other.
    SetActive(buttonRoot, false);
    SetActive(scroolObject, true);
    ShowButton(back1Btn, false);
    ShowButton(back2Btn, true);
}

void AnalysisPanel::UpdateAnalysisItems(LevelType levelType) {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    // Types can differ in their number of levels; without this, rows left from a longer type would
    // stay visible below a shorter one.
    HideAllLevelItem();
    if (const GameCtrl::LevelDataList* list = gc->GetLevelDataList(levelType))
        for (size_t i = 0; i < list->size(); ++i) {
            // The pool grows only when it is too short: after a type with 20 levels, one with 30
            // creates 10 more rows. Creation can fail, hence the second size check before
            // indexing.
            if (i >= anlevelItems.size()) CreateLevelItem();
            if (i < anlevelItems.size())
                if (AnalysisLevelItem* item = anlevelItems[i].get()) item->Init(levelType, (*list)[i]->id);
        }
    const float total = gc->GetTotalClearTimeByLevelType(levelType);
    SetText(levelTypeAnalysisText, gamepanels::LocFormat("ui_total_time_value", "总共时长  {0}", {GetStrTimeHMS(total)}));
    UpdateChart(levelType);
    // The speed limits apply to a full set of times only; otherwise a type with a single quick
    // level could come in under its limit.
    if (!gc->IsLevelTypePass(levelType) || !gc->IsLevelTypeHaveClearTimeAll(levelType)) return;
    AchievementCtrl* ach = AchievementCtrl::Instance();
    if (!ach) return;
    // The limits are inclusive: an Easy total of exactly 250 seconds still counts. Types other
    // than Easy, Normal and Hard have no speed achievement here.
    if (levelType == LevelType::Easy && total <= kEasyTimeLimit) ach->UpdateAchievementData(AchievementType::LevelEasyTime, 1);
    else if (levelType == LevelType::Normal && total <= kNormalTimeLimit)
        ach->UpdateAchievementData(AchievementType::LevelNormalTime, 1);
    else if (levelType == LevelType::Hard && total <= kHardTimeLimit)
        ach->UpdateAchievementData(AchievementType::LevelHardTime, 1);
}

void AnalysisPanel::UpdateChart(LevelType levelType) {
    GameCtrl* gc = GameCtrl::Instance();
    CuruePanel* c = chart.get();
    // The height is a divisor below, so it has to be above zero.
    if (!gc || !c || chartBarHeight <= 0) return;
    const std::vector<float> times = gc->GetClearTimeListByLevelType(levelType);
    const std::vector<float> heights = BarHeights(times);
    const std::vector<bool> slow = SlowBars(times);
    const eng::Color typeColor = gc->GetLevelTypeColor(levelType);
    // Bars are handed over as fractions, so the stub is converted as well: 4 units of 400 make
    // 0.01. A 2 second time beside a tallest of 400 would give 0.005 and is raised to 0.01.
    const float stub = kStubHeight / chartBarHeight;
    std::vector<float> values(times.size());
    c->barColors.assign(times.size(), typeColor);
    for (size_t i = 0; i < times.size(); ++i) {
        values[i] = heights[i] > 0 ? std::max(heights[i], stub) : stub;
        // Bars that match neither case keep the type's colour assigned above.
        if (heights[i] <= 0) c->barColors[i] = noTimeBarColor;
        else if (slow[i]) c->barColors[i] = slowBarColor;
    }
    // Set before CreateItems, which itself receives only the fractions.
    c->times = chartBarHeight;
    c->barColor = typeColor;
    c->CreateItems(values);
}

// Returns from the detail view. The summary buttons keep the texts of the last UpdateBtnItem.
void AnalysisPanel::ShowSummary() {
    SetActive(scroolObject, false);
    SetActive(buttonRoot, true);
    SetText(titleText, Title());
    SetColor(titleImage, titleBgDefautColor);
    HideAllLevelItem();
    ShowButton(back2Btn, false);
    ShowButton(back1Btn, true);
}

void AnalysisPanel::HideAllLevelItem() {
    for (auto& r : anlevelItems)
        if (AnalysisLevelItem* item = r.get()) item->gameObject()->SetActive(false);
}

// Returns null when the grid is unset or the copy fails, and the pool then stays unchanged.
AnalysisLevelItem* AnalysisPanel::CreateLevelItem() {
    eng::GameObject* grid = gridTsf.get();
    AnalysisLevelItem* item = grid ? Util::CreateItem<AnalysisLevelItem>(levelItemTemplate.get(), grid->transform()) : nullptr;
    if (item) {
        // The size is read before the row is appended, so the first one is called Row1.
        item->gameObject()->SetName("Row" + std::to_string(anlevelItems.size() + 1));
        anlevelItems.emplace_back(item);
    }
    return item;
}

TARVO_REGISTER(RegisterAnalysisPanel) {
    eng::TypeBuilder<AnalysisBtnItem>("AnalysisBtnItem")
        .Doc("Summary button of one level type in the statistics.")
        .Field("levelType", &AnalysisBtnItem::levelType)
        .Field("nameAndTimeText", &AnalysisBtnItem::nameAndTimeText)
        .Field("stateText", &AnalysisBtnItem::stateText)
        .Field("bgImage", &AnalysisBtnItem::bgImage)
        .Field("btn", &AnalysisBtnItem::btn);
    eng::TypeBuilder<AnalysisLevelItem>("AnalysisLevelItem")
        .Doc("One level's row in a statistics detail view.")
        .Field("bgImage", &AnalysisLevelItem::bgImage)
        .Field("nameAndTimeText", &AnalysisLevelItem::nameAndTimeText)
        .Field("stateText", &AnalysisLevelItem::stateText);
    // anlevelItems is left out because it is filled at run time. The cast on Show picks the
    // overload without parameters, as the using declaration brings in a second one.
    eng::TypeBuilder<AnalysisPanel>("AnalysisPanel")
        .Base<BasePanelUI>()
        .Doc("Time statistics: totals per level type, rows and a bar chart per level, the speed achievements.")
        .Field("titleImage", &AnalysisPanel::titleImage)
        .Field("titleBgDefautColor", &AnalysisPanel::titleBgDefautColor)
        .Field("titleText", &AnalysisPanel::titleText)
        .Field("back1Btn", &AnalysisPanel::back1Btn)
        .Field("back2Btn", &AnalysisPanel::back2Btn)
        .Field("easyBtn", &AnalysisPanel::easyBtn)
        .Field("normalBtn", &AnalysisPanel::normalBtn)
        .Field("hardBtn", &AnalysisPanel::hardBtn)
        .Field("hellBtn", &AnalysisPanel::hellBtn)
        .Field("exBtn", &AnalysisPanel::exBtn)
        .Field("exScaleBtn", &AnalysisPanel::exScaleBtn)
        .Field("allBtn", &AnalysisPanel::allBtn)
        .Field("buttonRoot", &AnalysisPanel::buttonRoot)
        .Field("scroolObject", &AnalysisPanel::scroolObject)
        .Field("gridTsf", &AnalysisPanel::gridTsf)
        .Field("levelItemTemplate", &AnalysisPanel::levelItemTemplate)
        .Field("levelTypeAnalysisText", &AnalysisPanel::levelTypeAnalysisText)
        .Field("chart", &AnalysisPanel::chart)
        .Field("chartBarHeight", &AnalysisPanel::chartBarHeight)
        .Field("slowBarColor", &AnalysisPanel::slowBarColor)
        .Field("noTimeBarColor", &AnalysisPanel::noTimeBarColor)
        .Method<static_cast<void (AnalysisPanel::*)()>(&AnalysisPanel::Show)>("Show")
        .Method<&AnalysisPanel::ShowSummary>("ShowSummary");
}
