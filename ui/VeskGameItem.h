#pragma once
// Cross-promotion widgets for the studio's other games: a card (icon, name, one-line introduction and
// an advertisement tag, in the player's language) and a small named button for one title. Pressing
// either opens the game's store page.
#include <string>

#include "engine/core/Component.h"
#include "shell/Enums.h"
#include "shell/VeskGameData.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

// Puts the catalogue icon `iconName` on `image`; false (image left empty) when there is none.
bool ShowGameIcon(eng::Image* image, const std::string& iconName);

class VeskGameItem : public eng::Component {
public:
    VeskGameData data;
    EGameType adType = EGameType::None;  // None: a random advertised game when enabled
    bool isKb = false;                   // the store link for players outside China
    // Picks its game when enabled; off where the owner fills the card itself (the result panel).
    bool updateOnEnable = true;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> name, introduce, adText;
    eng::Ref<eng::Text> moreGameText;  // may be absent

    void Start() override;
    void OnEnable() override;
    void UpdateAds();
    // Shows `_data`; a game without an icon hides the card. Nothing for a missing record.
    void Init(const VeskGameData* _data);
    void OnPress();
    bool HasData() const { return data.gameType != EGameType::None; }
};

class VeskGameButton : public eng::Component {
public:
    EGameType gameType = EGameType::None;
    eng::Ref<eng::Image> gameIcon;
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Button> gameBtn;
    const VeskGameData* veskGameData = nullptr;

    void Start() override;
    // Looks the title up; the button shows exactly when the catalogue has it.
    void Init();
    void OnButtonPress();
};
