/*
 * Drives the first screen, which has two halves under one panel: the start menu and the level
 * selection. Show applies the channel's button choices and lands on the start half; the level
 * buttons go through ShowLevelPanel, which swaps the halves and opens either the normal or the EX
 * group. Within a group, each choice of difficulty ends in UpdateLevelGrid, which sets
 * curLevelType and then rebuilds the title, the items and the scroll position from it. Level data,
 * colours and progress come from GameCtrl, and most steps are simply skipped while it is absent.
 */
#include "ui/StartPanel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "channels/ChannelProfile.h"
#include "shell/Main.h"
#include "ui/AchievementPanel.h"
#include "ui/AnalysisPanel.h"
#include "ui/GamePanelUtil.h"
#include "ui/LevelItem.h"
#include "ui/UIManager.h"
#include "ui/SettingPanel.h"

using gamepanels::PlayClick;
using gamepanels::SetActive;

namespace {
// Event name used for both registering and unregistering; the two must match or the handler stays
// on the bus.
constexpr const char* kLogicFinish = "HYKB_LogicFinish";
// Start of the shared message; OnShareButton appends the channel's own text and its page.
constexpr const char* kShareText = "《Tarvo》经典街机闯关游戏，套路无处不在。";

// Lets an unset button reference pass through as a null object instead of being dereferenced.
eng::GameObject* ObjectOf(eng::Component* c) { return c ? c->gameObject() : nullptr; }

void SetText(eng::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// Finds Main without assuming it is there. The world is tested first because the search below
// needs one, and the search covers a Main that is in the scene but not yet known as the instance.
// The result can be null, so callers test it.
Main* RunningMain() {
    if (!eng::World::Exists()) return nullptr;
    return Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
}
}  // namespace

// ---------------------------------------------------------------- frame and start half

void StartPanel::Init() {
    BasePanelUI::Init();
    // The template only serves as the source for level items and must not appear as a level
    // itself.
    SetActive(levelItemTemplate.get(), false);
    GameCtrl* gc = GameCtrl::Instance();
    // Without the controller the difficulty labels keep the texts they already have.
    if (!gc) return;
    SetText(easyText.get(), gc->GetLevelTypeDesc(LevelType::Easy));
    SetText(normalText.get(), gc->GetLevelTypeDesc(LevelType::Normal));
    SetText(hardText.get(), gc->GetLevelTypeDesc(LevelType::Hard));
    SetText(hellText.get(), gc->GetLevelTypeDesc(LevelType::Hell));
    SetText(exBaoText.get(), gc->GetLevelTypeDesc(LevelType::EX));
    SetText(exScaleText.get(), gc->GetLevelTypeDesc(LevelType::EX_SCALE));
    // Only the two EX labels take their difficulty's colour; the four normal ones keep theirs.
    if (eng::Text* t = exBaoText.get()) t->color = gc->GetLevelTypeColor(LevelType::EX);
    if (eng::Text* t = exScaleText.get()) t->color = gc->GetLevelTypeColor(LevelType::EX_SCALE);
}

void StartPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    // Skips a button that is not set, so a scene may leave some out. Listeners are added and not
    // replaced, so BtnEvent should run once per panel, or one press would run its handler twice.
    auto wire = [](eng::Ref<eng::Button>& b, eng::Delegate<void()> d) {
        if (eng::Button* btn = b.get()) btn->onClick.AddListener(std::move(d));
    };
    using D = eng::Delegate<void()>;
    wire(levelButton, D::Make<&StartPanel::OnLevelButton>(this));
    wire(exLevelButton, D::Make<&StartPanel::OnExLevelButton>(this));
    wire(settingButton, D::Make<&StartPanel::OnSettingButton>(this));
    wire(rateUsButton, D::Make<&StartPanel::OnRateUsButton>(this));
    wire(achievementButton, D::Make<&StartPanel::OnAchievementButton>(this));
    wire(analysisButton, D::Make<&StartPanel::OnAnalysisButton>(this));
    wire(shareButton, D::Make<&StartPanel::OnShareButton>(this));
    wire(fourmButton, D::Make<&StartPanel::OnFourmButton>(this));
    wire(moreButton, D::Make<&StartPanel::OnMoreButton>(this));
    wire(ageButton, D::Make<&StartPanel::OnAgeButton>(this));
    wire(backButton, D::Make<&StartPanel::OnBackButton>(this));
    wire(easyButton, D::Make<&StartPanel::OnEasyButton>(this));
    wire(normalButton, D::Make<&StartPanel::OnNormalButton>(this));
    wire(hardButton, D::Make<&StartPanel::OnHardButton>(this));
    wire(hellButton, D::Make<&StartPanel::OnHellButton>(this));
    wire(exBaoButton, D::Make<&StartPanel::OnExBaoButton>(this));
    wire(exScaleButton, D::Make<&StartPanel::OnExScaleButton>(this));
}

// Each opening resets the panel: the channel flags are applied again, the start half is shown even
// if the level half was open before, and the achievement mark is refreshed.
void StartPanel::Show() {
    BasePanelUI::Show();
    UpdateVersion();
    const ChannelProfile& ch = ChannelProfile::Current();
    SetActive(ObjectOf(shareButton.get()), ch.shareButton);
    SetActive(ObjectOf(fourmButton.get()), ch.forumButton);
    SetActive(ObjectOf(moreButton.get()), ch.moreButton);
    SetActive(ObjectOf(ageButton.get()), ch.ageButton);
    // Borrows the colour of the Hard difficulty; it needs an Image on the same object as the
    // button.
    if (ch.moreButtonTinted) {
        if (eng::Button* b = moreButton.get())
            if (auto* img = b->gameObject()->GetComponent<eng::Image>())
                if (GameCtrl* gc = GameCtrl::Instance()) img->color = gc->GetLevelTypeColor(LevelType::Hard);
    }
    ShowStart();
    UpdateRedPoint();
}

// Registration follows the enabled state, so a disabled panel does not receive the event.
// OnDisable must stay its mirror image.
void StartPanel::OnEnable() {
    BasePanelUI::OnEnable();
    if (auto* bus = VeskEvent::EventManager::Instance())
        bus->Register(kLogicFinish, VeskEvent::EventHandler::Make<&StartPanel::VeskLogicFinish>(this));
}

void StartPanel::OnDisable() {
    BasePanelUI::OnDisable();
    // On shutdown the world or the event manager may already be gone, so both are checked before
    // the manager is touched.
    if (!eng::World::Exists() || !VeskEvent::EventManager::HasInstance()) return;
    // The handler is built again from the same method and object, which is how the entry made in
    // OnEnable is identified.
    VeskEvent::EventManager::Instance()->UnRegister(kLogicFinish,
                                                    VeskEvent::EventHandler::Make<&StartPanel::VeskLogicFinish>(this));
}

void StartPanel::ShowStart() {
    SetActive(levelRoot.get(), false);
    SetActive(startRoot.get(), true);
    // UpdateLevelGrid writes the level title into this same text, so coming back has to restore
    // the game's name.
    SetText(gameTitle.get(), gamepanels::Loc("gamename", "Tarvo"));
}

void StartPanel::UpdateRedPoint() {
    AchievementCtrl* ac = AchievementCtrl::Instance();
    // Without an achievement controller the mark is switched off, not left as it was.
    SetActive(achievementRedPoint.get(), ac && ac->HaveNew());
}

void StartPanel::UpdateVersion() {
    if (Main* m = RunningMain()) SetText(versionText.get(), m->showVersion);
}

void StartPanel::VeskLogicFinish(const void*, const VeskEvent::Event&) { eng::Log::Info("call fcm"); }

// ---------------------------------------------------------------- start-half buttons

void StartPanel::OnLevelButton() {
    PlayClick();
    // Easy only stands for the normal group here; ShowNormalLevel decides which difficulty is
    // opened.
    ShowLevelPanel(LevelType::Easy);
}

void StartPanel::OnExLevelButton() {
    PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    // While EX is closed the press never opens the levels. A hint appears only on channels where
    // EX opens after the normal levels; elsewhere just the click is heard.
    if (gc && gc->isExOpen) {
        ShowLevelPanel(LevelType::EX);
        return;
    }
    if (ChannelProfile::Current().exOpensAfterNormal)
        if (UIManager* ui = UIManager::Instance())
            ui->ShowFlyTip(gamepanels::Loc("ui_ex_unlock_hint", "通过[一般36关]后开启"), 2);
}

// Returns true when the back action was used up here, by going from the level half to the start
// half. False means the level half was not open and nothing was done, so the caller can handle it.
bool StartPanel::OnBack() {
    eng::GameObject* lr = levelRoot.get();
    if (!lr || !lr->activeSelf()) return false;
    OnBackButton();
    return true;
}

void StartPanel::OnSettingButton() {
    PlayClick();
    if (SettingPanel* p = UIManager::FindPanel<SettingPanel>()) p->Show();
}

void StartPanel::OnRateUsButton() {
    PlayClick();
    if (Main* m = RunningMain()) m->OpenCurGameOnMarket(false);
}

void StartPanel::OnAchievementButton() {
    PlayClick();
    // This panel is reached through the controller's reference, unlike settings and analysis,
    // which are looked up with FindPanel.
    if (GameCtrl* gc = GameCtrl::Instance())
        if (AchievementPanel* p = gc->achievementPanel.get()) p->Show();
}

void StartPanel::OnAnalysisButton() {
    PlayClick();
    if (AnalysisPanel* p = UIManager::FindPanel<AnalysisPanel>()) p->Show();
}

void StartPanel::OnShareButton() {
    PlayClick();
    Main* m = RunningMain();
    if (!m) return;
    const VeskGameData* d = m->GetCurVeskGameData();
    const ChannelProfile& ch = ChannelProfile::Current();
    // Shares only when there is game data to build the page from and the channel has a share text;
    // otherwise the press has no effect beyond the click.
    if (d && !ch.shareText.empty()) m->AndroidNativeShare(std::string(kShareText) + ch.shareText + ChannelProfile::Page(*d, ch.sharePage));
}

void StartPanel::OnFourmButton() {
    PlayClick();
    ChannelProfile::Current().OpenForum("forum");
}

void StartPanel::OnMoreButton() {
    PlayClick();
    Util::MoreGame();
}

void StartPanel::OnAgeButton() {
    PlayClick();
    // Only some titles have an age-rating notice page; this one has none configured.
    eng::Log::Error("暂未设置适龄提示URL，，请设置", false);
}

// ---------------------------------------------------------------- level half

void StartPanel::OnBackButton() {
    PlayClick();
    ShowStart();
}

// The six difficulty buttons call UpdateLevelGrid directly: the group stays open and the progress
// texts are not recalculated, as they cover all difficulties of the group already.
void StartPanel::OnEasyButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::Easy);
}
void StartPanel::OnNormalButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::Normal);
}
void StartPanel::OnHardButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::Hard);
}
void StartPanel::OnHellButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::Hell);
}
void StartPanel::OnExBaoButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::EX);
}
void StartPanel::OnExScaleButton() {
    PlayClick();
    UpdateLevelGrid(LevelType::EX_SCALE);
}

// The argument picks the group, not the exact difficulty: EX opens the EX group and any other
// value the normal one.
void StartPanel::ShowLevelPanel(LevelType levelType) {
    SetActive(startRoot.get(), false);
    SetActive(levelRoot.get(), true);
    if (levelType == LevelType::EX)
        ShowExLevel();
    else
        ShowNormalLevel();
}

// Formats passed and total levels, so 12 passed out of 36 gives "(12/36)"; without a controller
// the text is empty.
std::string StartPanel::ProgressText(LevelType lt) {
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return {};
    return "(" + std::to_string(gc->GetLevelTypePassCount(lt)) + "/" + std::to_string(gc->GetLevelTypeCount(lt)) + ")";
}

void StartPanel::ShowNormalLevel() {
    SetActive(normalButtonGridObj.get(), true);
    SetActive(exButtonGridObj.get(), false);
    SetText(exProgressText.get(), "");
    GameCtrl* gc = GameCtrl::Instance();
    if (!gc) return;
    // Uses find, not the index operator, so that asking about a difficulty does not add an entry
    // to the controller's map. A missing entry counts as 0.
    auto maxOf = [gc](LevelType t) {
        auto it = gc->maxLevelIdDic.find(t);
        return it == gc->maxLevelIdDic.end() ? 0 : it->second;
    };
    // Opens the hardest difficulty with a recorded level, testing from Hell downwards. If Normal
    // has an entry above 0 while Hard and Hell have none, Normal is opened; with no entries at all
    // it stays Easy.
    LevelType first = LevelType::Easy;
    if (maxOf(LevelType::Hell) > 0)
        first = LevelType::Hell;
    else if (maxOf(LevelType::Hard) > 0)
        first = LevelType::Hard;
    else if (maxOf(LevelType::Normal) > 0)
        first = LevelType::Normal;
    UpdateLevelGrid(first);
    SetText(easyProgressText.get(), ProgressText(LevelType::Easy));
    SetText(normalProgressText.get(), ProgressText(LevelType::Normal));
    SetText(hardProgressText.get(), ProgressText(LevelType::Hard));
    SetText(hellProgressText.get(), ProgressText(LevelType::Hell));
}

// Unlike the normal group, this one opens on EX regardless of progress; EX_SCALE is reached
// through its own button.
void StartPanel::ShowExLevel() {
    SetActive(normalButtonGridObj.get(), false);
    SetActive(exButtonGridObj.get(), true);
    SetText(exProgressText.get(), "");
    UpdateLevelGrid(LevelType::EX);
    SetText(exBaoProgressText.get(), ProgressText(LevelType::EX));
    SetText(exScaleProgressText.get(), ProgressText(LevelType::EX_SCALE));
}

// The order matters. All items are hidden first, so none is left over from a longer difficulty,
// and curLevelType is set before the last two calls because both read it instead of taking a
// parameter.
void StartPanel::UpdateLevelGrid(LevelType levelType) {
    HideAllLevelItem();
    if (GameCtrl* gc = GameCtrl::Instance()) {
        eng::Color c = gc->GetLevelTypeColor(levelType);
        // Builds one rich text line: the level title, a dot, then the difficulty name in its
        // colour at size 50. The tags have to close in reverse order.
        SetText(gameTitle.get(), gc->GetLevelTitle(levelType) + "·<color=" + gamepanels::ColorHex(c.r, c.g, c.b) +
                                     "><size=50>" + gc->GetLevelTypeDesc(levelType) + "</size></color>");
    }
    curLevelType = levelType;
    UpdateLevelItems();
    SetScrollViewPos();
}

void StartPanel::UpdateLevelItems() { levelgrid::Fill(levelItems, curLevelType, levelItemTemplate.get(), gridTsf.get()); }

// Scroll offset for the a-th level of a difficulty. Up to 12, negative values included, the grid
// stays at the top. Beyond that the integer division makes steps: 13 and 14 give 0 * 180 + 180 =
// 180, 15 to 17 give 360, and 30 gives 6 * 180 + 180 = 1260. Multiplying before dividing would
// lose the steps.
float StartPanel::ScrollYFor(int a) { return a < 13 ? 0.0f : float((a - 12) / 3 * 180 + 180); }

void StartPanel::SetScrollViewPos() {
    GameCtrl* gc = GameCtrl::Instance();
    eng::RectTransform* grid = rectGridTsf.get();
    if (!gc || !grid) return;
    auto it = gc->maxLevelIdDic.find(curLevelType);
    // Recorded ids include the difficulty's base, so it is subtracted to get the position within
    // the difficulty. With a base of 100, for example, id 115 becomes 15 and the grid moves to
    // 360. A difficulty without an entry counts as id 0.
    int a = (it == gc->maxLevelIdDic.end() ? 0 : it->second) - LevelTypeBase(curLevelType);
    grid->SetAnchoredPosition({0, ScrollYFor(a)});
}

// Passes the current item count as the new item's index. The item is returned without being added
// to levelItems, so storing it is up to the caller.
LevelItem* StartPanel::CreateLevelItem() {
    return levelgrid::CreateItem(levelItems.size(), levelItemTemplate.get(), gridTsf.get());
}

// Items are switched off, not destroyed, so the list can be filled again for the next difficulty.
// Empty references are skipped.
void StartPanel::HideAllLevelItem() {
    for (auto& r : levelItems)
        if (LevelItem* item = r.get()) item->gameObject()->SetActive(false);
}

TARVO_REGISTER(RegisterStartPanel) {
    // Show is overloaded, so the cast names the version without parameters; a plain member pointer
    // would be ambiguous. The button handlers are not registered here, since BtnEvent connects
    // them in code.
    eng::TypeBuilder<StartPanel>("StartPanel")
        .Base<BasePanelUI>()
        .Doc("First screen: the start half and the level-select half.")
        .Field("versionText", &StartPanel::versionText)
        .Field("startRoot", &StartPanel::startRoot)
        .Field("levelRoot", &StartPanel::levelRoot)
        .Field("gameTitle", &StartPanel::gameTitle)
        .Field("settingButton", &StartPanel::settingButton)
        .Field("rateUsButton", &StartPanel::rateUsButton)
        .Field("achievementButton", &StartPanel::achievementButton)
        .Field("achievementRedPoint", &StartPanel::achievementRedPoint)
        .Field("analysisButton", &StartPanel::analysisButton)
        .Field("shareButton", &StartPanel::shareButton)
        .Field("fourmButton", &StartPanel::fourmButton)
        .Field("moreButton", &StartPanel::moreButton)
        .Field("ageButton", &StartPanel::ageButton)
        .Field("levelButton", &StartPanel::levelButton)
        .Field("exLevelButton", &StartPanel::exLevelButton)
        .Field("normalButtonGridObj", &StartPanel::normalButtonGridObj)
        .Field("exButtonGridObj", &StartPanel::exButtonGridObj)
        .Field("easyButton", &StartPanel::easyButton)
        .Field("normalButton", &StartPanel::normalButton)
        .Field("hardButton", &StartPanel::hardButton)
        .Field("hellButton", &StartPanel::hellButton)
        .Field("easyText", &StartPanel::easyText)
        .Field("normalText", &StartPanel::normalText)
        .Field("hardText", &StartPanel::hardText)
        .Field("hellText", &StartPanel::hellText)
        .Field("easyProgressText", &StartPanel::easyProgressText)
        .Field("normalProgressText", &StartPanel::normalProgressText)
        .Field("hardProgressText", &StartPanel::hardProgressText)
        .Field("hellProgressText", &StartPanel::hellProgressText)
        .Field("exBaoButton", &StartPanel::exBaoButton)
        .Field("exScaleButton", &StartPanel::exScaleButton)
        .Field("exBaoText", &StartPanel::exBaoText)
        .Field("exScaleText", &StartPanel::exScaleText)
        .Field("exBaoProgressText", &StartPanel::exBaoProgressText)
        .Field("exScaleProgressText", &StartPanel::exScaleProgressText)
        .Field("exProgressText", &StartPanel::exProgressText)
        .Field("gridTsf", &StartPanel::gridTsf)
        .Field("rectGridTsf", &StartPanel::rectGridTsf)
        .Field("levelItemTemplate", &StartPanel::levelItemTemplate)
        .Field("levelItems", &StartPanel::levelItems)
        .Field("curLevelType", &StartPanel::curLevelType)
        .Field("backButton", &StartPanel::backButton)
        .Method<static_cast<void (StartPanel::*)()>(&StartPanel::Show)>("Show")
        .Method<&StartPanel::ShowStart>("ShowStart")
        .Method<&StartPanel::UpdateRedPoint>("UpdateRedPoint")
        .Method<&StartPanel::UpdateVersion>("UpdateVersion")
        .Method<&StartPanel::ShowLevelPanel>("ShowLevelPanel")
        .Method<&StartPanel::ShowNormalLevel>("ShowNormalLevel")
        .Method<&StartPanel::ShowExLevel>("ShowExLevel")
        .Method<&StartPanel::UpdateLevelGrid>("UpdateLevelGrid")
        .Method<&StartPanel::UpdateLevelItems>("UpdateLevelItems")
        .Method<&StartPanel::SetScrollViewPos>("SetScrollViewPos")
        .Method<&StartPanel::HideAllLevelItem>("HideAllLevelItem");
}
