/*
 * Fills two promotion widgets from the game records that Main hands out, and passes their presses
 * back to Main. The card copies its record, picked on enabling or given by its owner through Init,
 * and a press uses that copy. The button looks its record up in Init, which Start calls, and keeps
 * only the pointer, so the record must outlive the button's use of it. Both draw their icon
 * through ShowGameIcon.
 */
#include "ui/VeskGameItem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "shell/Main.h"
#include "ui/UIManager.h"

namespace {
// The world test comes first because the fallback searches the world. That search runs when no
// instance is registered and may still find nothing, so callers check for null.
Main* TheMain() {
    if (!eng::World::Exists()) return nullptr;
    return Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>();
}
void SetLabel(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* l = t.get()) l->text = s;
}
bool ChinesePlayer() { return Localization::IsChinese(Localization::CurrentLanguage()); }
}  // namespace

// The result doesn't depend on `image`: with a null image it still tells whether the icon exists.
// Without a UIManager the icon counts as missing, and the empty path replaces the previous sprite.
bool ShowGameIcon(eng::Image* image, const std::string& iconName) {
    UIManager* ui = UIManager::Current();
    const bool found = ui && ui->GetGameIcon(iconName);
    if (image) image->SetSprite(found ? "UI/Art/ICON/" + iconName : std::string());
    return found;
}

// ---------------------------------------------------------------- VeskGameItem

void VeskGameItem::Start() {
    if (eng::Button* b = btn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&VeskGameItem::OnPress>(this));
}

void VeskGameItem::OnEnable() {
    if (updateOnEnable) UpdateAds();
}

void VeskGameItem::UpdateAds() {
    Main* m = TheMain();
    if (!m) return;
    // A null lookup result leaves the card's earlier contents in place.
    Init(adType == EGameType::None ? m->GetRandomAdGameData() : m->GetVeskGameData(adType));
}

void VeskGameItem::Init(const VeskGameData* _data) {
    if (!_data) return;
    data = *_data;
    SetLabel(name, data.GameName());
    SetLabel(introduce, data.GameIntroduce());
    // A missing UIManager also hides the card. Init doesn't reactivate the object for a later
    // record.
    if (!ShowGameIcon(icon.get(), data.iconName)) {
        eng::Log::Info("游戏类型：" + std::to_string(int(data.gameType)));
        gameObject()->SetActive(false);
    }
    const bool chinese = ChinesePlayer();
    SetLabel(adText, chinese ? "广告" : "AD");
    SetLabel(moreGameText, chinese ? "更多我们的游戏" : "MORE GAME");
}

void VeskGameItem::OnPress() {
    if (!HasData()) return;
    // `isKb` counts only outside Chinese: when true, a Chinese player still sends false, others
    // send true.
    if (Main* m = TheMain()) m->OpenGameOnMarket(&data, ChinesePlayer() ? false : isKb);
}

// ---------------------------------------------------------------- VeskGameButton

void VeskGameButton::Start() {
    Init();
    if (eng::Button* b = gameBtn.get()) {
        // Clearing first drops listeners added before Start, leaving OnButtonPress alone.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(eng::Delegate<void()>::Make<&VeskGameButton::OnButtonPress>(this));
    }
}

void VeskGameButton::Init() {
    Main* m = TheMain();
    veskGameData = m ? m->GetVeskGameData(gameType) : nullptr;
    if (veskGameData) {
        SetLabel(nameText, veskGameData->name);
        // The result is ignored: unlike the card, the button stays visible without an icon.
        ShowGameIcon(gameIcon.get(), veskGameData->iconName);
    }
    if (eng::Button* b = gameBtn.get()) b->gameObject()->SetActive(veskGameData != nullptr);
}

void VeskGameButton::OnButtonPress() {
    if (!veskGameData) return;
    if (Main* m = TheMain()) m->OpenGameOnMarket(veskGameData, false);
}

TARVO_REGISTER(RegisterVeskGameItem) {
    eng::TypeBuilder<VeskGameItem>("VeskGameItem")
        .Doc("Cross-promotion card: another game of the studio with its icon, name and introduction.")
        .Field("adType", &VeskGameItem::adType)
        .Field("isKb", &VeskGameItem::isKb)
        .Field("updateOnEnable", &VeskGameItem::updateOnEnable)
        .Field("btn", &VeskGameItem::btn)
        .Field("icon", &VeskGameItem::icon)
        .Field("name", &VeskGameItem::name)
        .Field("introduce", &VeskGameItem::introduce)
        .Field("adText", &VeskGameItem::adText)
        .Field("moreGameText", &VeskGameItem::moreGameText)
        .Method<&VeskGameItem::UpdateAds>("UpdateAds");
    // `veskGameData` isn't registered, since Init derives it from `gameType`.
    eng::TypeBuilder<VeskGameButton>("VeskGameButton")
        .Doc("A button for one title of the studio; shown only when the catalogue has the title.")
        .Field("gameType", &VeskGameButton::gameType)
        .Field("gameIcon", &VeskGameButton::gameIcon)
        .Field("nameText", &VeskGameButton::nameText)
        .Field("gameBtn", &VeskGameButton::gameBtn)
        .Method<&VeskGameButton::OnButtonPress>("OnButtonPress");
}
