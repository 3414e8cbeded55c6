/*
 * Drives the tip panel through its locked and unlocked states. Init loads the table of walkthrough
 * videos once, and Show then looks up the current level in it, reads whether its tip is unlocked
 * and sets every button to match. The ads button asks for a rewarded video whose callback records
 * the unlock and shows the panel again, which is how it changes state while open. The handlers
 * work on the level id remembered by Show, so the panel must be shown again after a level change.
 */
#include "ui/TipPanel.h"

#include <nlohmann/json.hpp>

#include "ads/SDKManagerV2.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "game/GameCtrl.h"
#include "game/SolutionDemo.h"
#include "ui/GamePanelUtil.h"

namespace {
void ShowButton(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
}  // namespace

void TipPanel::Init() {
    BasePanelUI::Init();
    InitVideoUrl();
}

void TipPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = adsButton.get()) b->onClick.AddListener(D::Make<&TipPanel::OnAdsButton>(this));
    if (eng::Button* b = skipButton.get()) b->onClick.AddListener(D::Make<&TipPanel::OnSkipButton>(this));
    if (eng::Button* b = videoButton.get()) b->onClick.AddListener(D::Make<&TipPanel::OnVideoButton>(this));
    if (eng::Button* b = watchButton.get()) b->onClick.AddListener(D::Make<&TipPanel::OnWatchButton>(this));
}

std::map<std::string, std::string> TipPanel::ParseVideoTable(const std::string& text, const std::string& file) {
    std::map<std::string, std::string> table;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the error branch below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Error(file + ": not a JSON object; no walkthrough videos");
        return table;
    }
    auto videos = j.find("videos");
    // A table without "videos" is accepted silently as empty; only a wrong type is reported.
    if (videos == j.end()) return table;
    if (!videos->is_object()) {
        eng::Log::Error(file + ": \"videos\" is not an object; no walkthrough videos");
        return table;
    }
    for (auto& [level, ref] : videos->items()) {
        // One bad entry does not spoil the rest: {"videos": {"a": "x1", "b": 5, "c": ""}} gives a
        // table with just a -> x1, and b and c are logged.
        if (!ref.is_string() || ref.get<std::string>().empty()) {
            eng::Log::Error(file + ": videos." + level + " is not a video reference; left out");
            continue;
        }
        table[level] = ref.get<std::string>();
    }
    return table;
}

void TipPanel::InitVideoUrl() {
    videoDic.clear();
    std::string text;
    if (!eng::Resources::ReadText(kVideoTable, ".json", text)) return;  // none shipped: no videos
    videoDic = ParseVideoTable(text, std::string(kVideoTable) + ".json");
}

void TipPanel::Show(const std::string& tip) {
    GameCtrl* gc = GameCtrl::Instance();
    // The reward callback passes tipStr itself as `tip`, so this can be a self-assignment.
    // Clearing tipStr earlier in this method would lose the text.
    tipStr = tip;
    // Without a game controller the id is 0 and isGetTip is false, so the panel comes up locked.
    shownLevelId_ = gc ? gc->CurLevelId() : 0;
    isGetTip = gc && gc->IsGetTip(shownLevelId_);
    const LevelData* level = gc ? gc->GetLevelData(shownLevelId_) : nullptr;
    const std::string asset = level ? level->assetName : std::string();

    auto it = videoDic.find(asset);
    videoStr = it != videoDic.end() ? it->second : std::string();
    bool chinese = Localization::CurrentLanguage() == eng::SystemLanguage::Chinese;

    // Locked shows the ads button and the lock; unlocked shows skip, plus the video and watch
    // buttons where the level has something to play. isGetTip decides both sets, so they never
    // mix.
    ShowButton(adsButton, !isGetTip);
    gamepanels::SetActive(lockObj.get(), !isGetTip);
    ShowButton(skipButton, isGetTip);
    ShowButton(videoButton, isGetTip && chinese && !videoStr.empty());
    ShowButton(watchButton, isGetTip && SolutionDemo::HasSolution(asset));
    if (eng::Text* t = tipText.get()) t->text = isGetTip ? tip : std::string();
    BasePanelUI::Show();
}

void TipPanel::OnAdsButton() {
    gamepanels::PlayClick();
    SDKManagerV2* sdk = SDKManagerV2::Instance();
    if (!sdk) return;
    // The reward unlocks the level the video was asked for, even if it arrives after a change.
    int levelId = shownLevelId_;
    // The video may outlast the panel, so the callback holds a reference it can test instead of a
    // bare this.
    eng::Ref<TipPanel> self = this;
    sdk->ShowRewardVideo(
        [self, levelId] {
            GameCtrl* gc = GameCtrl::Instance();
            // The unlock is recorded even if the panel has gone or the level has changed. Only the
            // refresh below needs the panel still open on the same level, as it would otherwise
            // show this tip over another level.
            if (gc) gc->UpdateGetTip(levelId, true);
            if (TipPanel* p = self.get(); p && p->IsShow() && gc && gc->CurLevelId() == levelId) p->Show(p->tipStr);
            if (SDKManagerV2* s = SDKManagerV2::Instance()) s->LoadRewardVideo();
        },
        false);
}

void TipPanel::OnSkipButton() {
    gamepanels::PlayClick();
    // A run that is already over is not ended a second time, but the panel still closes and a
    // video is still requested.
    if (GameCtrl* gc = GameCtrl::Instance(); gc && !gc->RunOver()) gc->GameOver(true, true, {this, "TipPanel.Skip"});
    if (SDKManagerV2* sdk = SDKManagerV2::Instance()) sdk->LoadRewardVideo();
    Hide();
}

std::string TipPanel::VideoUrl() const {
    const std::string& site = UrlConfig::Get(UrlConfig::VideoSite);
    // Both parts are needed for a link; an empty result tells OnVideoButton to log instead of
    // opening a page.
    if (site.empty() || videoStr.empty()) return {};
    return site + "/video/" + videoStr;
}

void TipPanel::OnVideoButton() {
    gamepanels::PlayClick();
    std::string url = VideoUrl();
    if (url.empty()) eng::Log::Info("TipPanel: no walkthrough video for this level");
    else Util::OpenURL(url);
}

void TipPanel::OnWatchButton() {
    gamepanels::PlayClick();
    GameCtrl* gc = GameCtrl::Instance();
    // The state is checked again at the click because the level keeps running behind the open
    // panel and may have ended since Show.
    if (!gc || !gc->IsGetTip(shownLevelId_) || gc->RunOver()) return;
    Hide();
    SolutionDemo::Instance()->Play(shownLevelId_);
}

TARVO_REGISTER(RegisterTipPanel) {
    eng::TypeBuilder<TipPanel>("TipPanel")
        .Base<BasePanelUI>()
        .Doc("The level's tip: locked until a rewarded video, then the text, skip and the solution demo.")
        .Field("tipText", &TipPanel::tipText)
        .Field("adsButton", &TipPanel::adsButton)
        .Field("lockObj", &TipPanel::lockObj)
        .Field("skipButton", &TipPanel::skipButton)
        .Field("videoButton", &TipPanel::videoButton)
        .Field("watchButton", &TipPanel::watchButton)
        .Method<&TipPanel::OnAdsButton>("OnAdsButton")
        .Method<&TipPanel::OnSkipButton>("OnSkipButton")
        .Method<&TipPanel::OnVideoButton>("OnVideoButton")
        .Method<&TipPanel::OnWatchButton>("OnWatchButton");
}
