/*
 * Works on its own copy of the UI manager's promotion rows and shows one of them at a time by
 * index. The copy is taken while the buttons are wired, so rows added to the manager later do not
 * appear here. The random start and both step buttons go through UpdateBackground, which checks
 * the index and makes curIndex the row that the free-play button acts on.
 */
#include "ui/AdsPanel.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/BackgroundFitter.h"
#include "foundation/Util.h"
#include "ui/UIManager.h"

void AdsPanel::BtnEvent() {
    if (UIManager* ui = UIManager::Current()) data.assign(ui->adsDataArray.begin(), ui->adsDataArray.end());
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (eng::Button* b = leftButton.get()) b->onClick.AddListener(D::Make<&AdsPanel::ShowPrevious>(this));
    if (eng::Button* b = rightButton.get()) b->onClick.AddListener(D::Make<&AdsPanel::ShowNext>(this));
    if (eng::Button* b = freePlayButton.get()) b->onClick.AddListener(D::Make<&AdsPanel::FreePlayBtnClick>(this));
}

void AdsPanel::ShowAds() {
    if (data.empty()) return;
    BasePanelUI::Show();
    UpdateBackground(eng::Services::Get().random().Range(0, int(data.size())));
}

void AdsPanel::UpdateBackground(int index) {
    if (index < 0 || index >= int(data.size())) return;
    const AdsPanelData& row = data[size_t(index)];
    std::string path;
    // A missing picture is only logged. The index still moves on, so stepping cannot get stuck at
    // that row; the previous picture stays up.
    if (!eng::Resources::Resolve(row.imagePath, ".png", path)) eng::Log::Error("AdsPanel: no picture " + row.imagePath);
    else if (BackgroundFitter* bg = background.get()) bg->SetImageSize(row.imagePath);
    curIndex = index;
    UpdateFreeButton(index);
}

void AdsPanel::UpdateFreeButton(int index) {
    if (index < 0 || index >= int(data.size())) return;
    if (eng::Text* t = freeButtonText.get()) t->text = data[size_t(index)].tipType == ETipType::QUN ? "加群" : "免费玩";
}

// With 3 rows, 2 is followed by 0. Without rows UpdateBackground refuses the 0.
void AdsPanel::ShowNext() { UpdateBackground(curIndex + 1 >= int(data.size()) ? 0 : curIndex + 1); }

// With 3 rows, 0 goes back to 2. Without rows this asks for -1, which UpdateBackground ignores.
void AdsPanel::ShowPrevious() { UpdateBackground(curIndex - 1 < 0 ? int(data.size()) - 1 : curIndex - 1); }

void AdsPanel::FreePlayBtnClick() {
    if (curIndex >= 0 && curIndex < int(data.size())) {
        const AdsPanelData& row = data[size_t(curIndex)];
        if (row.tipType == ETipType::APP_STORE) Util::OpenOnMarket(row.appID);
        else Util::OpenURL(row.url);
    }
    // Reached even when curIndex matches no row, so a press closes the panel in either case.
    OnClose();
}

TARVO_REGISTER(RegisterAdsPanel) {
    eng::TypeBuilder<AdsPanel>("AdsPanel")
        .Base<BasePanelUI>()
        .Doc("Cross-promotion slideshow of the UI manager's promotion rows.")
        .Field("leftButton", &AdsPanel::leftButton)
        .Field("rightButton", &AdsPanel::rightButton)
        .Field("freePlayButton", &AdsPanel::freePlayButton)
        .Field("freeButtonText", &AdsPanel::freeButtonText)
        .Field("background", &AdsPanel::background)
        .Field("curIndex", &AdsPanel::curIndex)
        .Method<&AdsPanel::ShowAds>("ShowAds");
}
