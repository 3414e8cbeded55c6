/*
 * Runs the thank-you letter from opening to payout. Show stores the reward callback, fills in the
 * text for the current language and moves the panel last, and then the letter waits for a click.
 * The button handlers all go through GetReward, which empties the stored callback before running
 * it, and then hide the letter, so one Show grants its reward at most once. Opening the letter
 * again replaces a reward that was still waiting.
 */
#include "ui/ThanksUI.h"

#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/UrlConfig.h"
#include "shell/Main.h"
#include "ui/UISound.h"

namespace {
// Falls back to a scene search while no instance is registered. The result can still be null, so
// callers check it.
Main* TheMain() { return Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>(); }
void SetLabel(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* l = t.get()) l->text = s;
}
}  // namespace

void ThanksUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = getRewardBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&ThanksUI::OnGetRewardBtnClick>(this));
    if (eng::Button* b = qqBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&ThanksUI::OnQQBtnClick>(this));
    if (eng::Button* b = gameInfoBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&ThanksUI::OnGameInfoBtnClick>(this));
}

void ThanksUI::HideButtons() {
    if (eng::Button* b = qqBtn.get()) b->gameObject()->SetActive(false);
    if (eng::Button* b = gameInfoBtn.get()) b->gameObject()->SetActive(false);
}

void ThanksUI::Show(BtnEventCallBack rewardCallBack) {
    BasePanelUI::Show();
    rewardCB = std::move(rewardCallBack);
    HideButtons();
    UpdateText();
    SetAsLast();
}

// A language that is neither Chinese nor Spanish gets the English text.
void ThanksUI::UpdateText() {
    eng::SystemLanguage l = Localization::CurrentLanguage();
    if (Localization::IsChinese(l)) {
        SetLabel(contentText,
                 "<size=38>VeskGame 工作室的感谢信</size>\n\n感谢您玩我们工作室的游戏！\n为了给您带来更好的游戏体验，本次<color=red>广告无需观看</color>，关闭本感谢信后，可以<color=red>直接获得</color>相应奖励！这样的感谢信在后续的游戏中还会收到很多次。\n如果您觉得游戏还不错，希望可以给我们一个好评，不要吝啬您的赞美之词，非常感谢！\n如有不足之处，希望可以批评指正，多提宝贵意见，我们一定会努力改正！\n欢迎大家来游戏论坛或者QQ群畅所欲言~");
        SetLabel(getRewardText, "获得奖励");
        SetLabel(qqText, "QQ群");
        SetLabel(gameInfoText, "游戏论坛");
    } else if (l == eng::SystemLanguage::Spanish) {
        SetLabel(contentText,
                 "<size=38>VeskGameStudio le expresa su agradecimiento</size>\n\n¡Gracias por jugar nuestro juego! En esta ocasión, no es necesario ver el anuncio; puedes recibir tu recompensa directamente.");
        SetLabel(getRewardText, "Recoger");
    } else {
        SetLabel(contentText,
                 "<size=38>Thank you from VeskGameStudio</size>\n\nThank you for playing our game. You don't need to watch this AD to receive rewards directly\nIf you like our game, I hope you can give it a positive review");
        SetLabel(getRewardText, "Get Reward");
        SetLabel(qqText, "QQ");
        SetLabel(gameInfoText, "Forum");
    }
    // UpdateText is public and can run without Show, so it hides the two extra buttons itself as
    // well.
    HideButtons();
}

void ThanksUI::GetReward() {
    // The member is emptied before the call, so a callback that gets back into GetReward finds
    // nothing left to grant. A moved-from std::function is in an unspecified state, hence the
    // explicit nullptr.
    RewardVideoCallBack cb = std::move(rewardCB);
    rewardCB = nullptr;
    if (cb) cb();
}

void ThanksUI::OnGetRewardBtnClick() {
    PlayUIButtonClick();
    GetReward();
    Hide();
}

void ThanksUI::OnQQBtnClick() {
    PlayUIButtonClick();
    // The reward is handed over before the link is tried, so it does not depend on a page opening.
    GetReward();
    QQBtnPress();
    Hide();
}

void ThanksUI::OnGameInfoBtnClick() {
    PlayUIButtonClick();
    GetReward();
    GameInfoBtnPress();
    Hide();
}

void ThanksUI::QQBtnPress() {
    Main* m = TheMain();
    // Only Title32 opens the group page. For another game type, or without a Main, the click just
    // grants the reward and closes the letter.
    if (m && m->gameType == EGameType::Title32) eng::Services::Get().urls().Open(UrlConfig::Get(UrlConfig::QQGroup));
}

void ThanksUI::GameInfoBtnPress() {
    if (Main* m = TheMain()) m->OpenCurGameOnMarket(false);
}

TARVO_REGISTER(RegisterThanksUI) {
    eng::TypeBuilder<ThanksUI>("ThanksUI")
        .Base<BasePanelUI>()
        .Doc("The thank-you letter: grants a reward without a video.")
        .Field("contentText", &ThanksUI::contentText)
        .Field("getRewardBtn", &ThanksUI::getRewardBtn)
        .Field("getRewardText", &ThanksUI::getRewardText)
        .Field("qqBtn", &ThanksUI::qqBtn)
        .Field("qqText", &ThanksUI::qqText)
        .Field("gameInfoBtn", &ThanksUI::gameInfoBtn)
        .Field("gameInfoText", &ThanksUI::gameInfoText)
        .Method<&ThanksUI::OnGetRewardBtnClick>("OnGetRewardBtnClick")
        .Method<&ThanksUI::GetReward>("GetReward");
}
