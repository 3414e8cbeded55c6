/*
 * Runs the style guide panel and its two helper components. Init builds the sound buttons from a
 * template and may queue the tips, while BtnEvent connects the demo buttons, whose handlers play
 * the click sound and then open a box, the tips or the pop-up. SoundButton hands its sound to
 * SoundManager, and LanguageSample fills its label once, on Awake. UIManager and SoundManager are
 * looked up at each use, and nothing is shown or played when they are absent.
 */
#include "ui/ShowcasePanel.h"

#include <map>

#include "engine/assets/Resources.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/Util.h"
#include "ui/BasePanelV2.h"
#include "ui/UISound.h"
#include "ui/UIManager.h"

namespace {
// Gives an empty string when there is no Localization, so a box or tip can still be requested,
// just without text.
std::string Tr(const std::string& key) {
    Localization* loc = Localization::Instance();
    return loc ? loc->GetString(key) : std::string();
}
}  // namespace

void ShowcasePanel::Init() {
    BasePanelUI::Init();
    eng::GameObject* tmpl = soundItemTemplate.get();
    eng::GameObject* grid = soundGrid.get();
    if (tmpl && grid) {
        tmpl->SetActive(false);
        // Each index is cast to SoundType, so the enum values must run from 0 to kSoundTypeCount -
        // 1 without gaps.
        for (int i = 0; i < kSoundTypeCount; ++i) {
            eng::GameObject* go = Util::CreateItemObject(tmpl, grid->transform());
            SoundType t = SoundType(i);
            go->SetName(SoundTypeName(t));
            auto* sb = go->AddComponent<SoundButton>();
            // Play picks its sound from this field; left unset, each button would play the default
            // UIButtonClick.
            sb->soundType = t;
            if (eng::Transform* l = go->transform()->Find("Label"))
                if (auto* text = l->gameObject()->GetComponent<eng::Text>()) text->text = SoundTypeName(t);
            if (auto* b = go->GetComponent<eng::Button>()) b->onClick.AddListener(eng::Delegate<void()>::Make<&SoundButton::Play>(sb));
            // Counts the objects built, even if the template has no Button or no "Label" child.
            ++soundButtons_;
        }
    }
    if (tipsOnStart) QueueTips();
}

void ShowcasePanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    using D = eng::Delegate<void()>;
    if (auto* b = messageBtn.get()) b->onClick.AddListener(D::Make<&ShowcasePanel::OnMessageBtn>(this));
    if (auto* b = questionBtn.get()) b->onClick.AddListener(D::Make<&ShowcasePanel::OnQuestionBtn>(this));
    if (auto* b = flyTipsBtn.get()) b->onClick.AddListener(D::Make<&ShowcasePanel::OnFlyTipsBtn>(this));
    if (auto* b = popBtn.get()) b->onClick.AddListener(D::Make<&ShowcasePanel::OnPopBtn>(this));
}

void ShowcasePanel::OnMessageBtn() {
    PlayUIButtonClick();
    if (UIManager* ui = UIManager::Instance()) ui->ShowOneBtnBox(Tr("ui_showcase_message"), Tr("ui_ok"), nullptr);
}

void ShowcasePanel::OnQuestionBtn() {
    PlayUIButtonClick();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Both answers capture nothing and look up UIManager again when pressed, so they do not rely
    // on this panel or on the pointer tested above still being valid.
    ui->ShowTwoBtnBox(Tr("ui_showcase_question"), Tr("ui_yes"), Tr("ui_no"),
                      [] { if (UIManager* m = UIManager::Instance()) m->ShowFlyTip(Tr("ui_showcase_answer_yes"), 2); },
                      [] { if (UIManager* m = UIManager::Instance()) m->ShowFlyTip(Tr("ui_showcase_answer_no"), 2); });
}

void ShowcasePanel::OnFlyTipsBtn() {
    PlayUIButtonClick();
    QueueTips();
}

void ShowcasePanel::QueueTips() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The three requests are made in one go; how they follow one another on screen is left to
    // ShowFlyTip.
    for (const char* key : {"ui_showcase_tip_1", "ui_showcase_tip_2", "ui_showcase_tip_3"}) ui->ShowFlyTip(Tr(key), 2);
}

void ShowcasePanel::OnPopBtn() {
    PlayUIButtonClick();
    if (BasePanelV2* p = popPanel.get()) p->Show();
}

void SoundButton::Play() {
    SoundManager* s = SoundManager::Instance();
    if (!s) return;
    // The background tune goes to the music player by its name, the other sounds to the effects
    // player by enum value.
    if (soundType == SoundType::BGM_DuJuanYuanWuQu) s->PlayMusic(SoundTypeName(soundType), true, 1);
    else s->PlayAudio(soundType, false, 1);
}

// Parses the language's file into a local table on each call, so the language the game is running
// in is neither used nor changed. If the file name is empty or the file cannot be read, the table
// stays empty and only the separators remain.
std::string LanguageSample::Compose(eng::SystemLanguage language, const std::vector<std::string>& keys, const std::string& separator) {
    std::map<std::string, std::string> table;
    std::string text;
    std::string file = Localization::GetLanguageFileName(language);
    if (!file.empty() && eng::Resources::ReadText("Language/" + file, ".txt", text)) Localization::ParseTable(text, table);
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The separator depends on the position, not on whether a text was found: with "-" as
        // separator and the second of three keys missing, the result is "A--C".
        if (i) out += separator;
        auto it = table.find(keys[i]);
        if (it != table.end()) out += it->second;
    }
    return out;
}

void LanguageSample::Awake() {
    auto* label = gameObject()->GetComponent<eng::Text>();
    if (!label) return;
    // Display names win over keys: if both are filled in, the keys are ignored.
    if (!displayNames.empty()) {
        std::string out;
        for (size_t i = 0; i < displayNames.size(); ++i) out += (i ? separator : "") + Localization::GetLanguageShowName(displayNames[i]);
        label->text = out;
    } else {
        label->text = Compose(language, keys, separator);
    }
}

TARVO_REGISTER(RegisterShowcase) {
    // The registered names are plain strings, so renaming a C++ member does not rename its entry
    // here.
    eng::TypeBuilder<ShowcasePanel>("ShowcasePanel")
        .Base<BasePanelUI>()
        .Doc("The style guide scene's panel: demo buttons, one button per sound, fly tips at start.")
        .Field("messageBtn", &ShowcasePanel::messageBtn)
        .Field("questionBtn", &ShowcasePanel::questionBtn)
        .Field("flyTipsBtn", &ShowcasePanel::flyTipsBtn)
        .Field("popBtn", &ShowcasePanel::popBtn)
        .Field("popPanel", &ShowcasePanel::popPanel)
        .Field("soundItemTemplate", &ShowcasePanel::soundItemTemplate)
        .Field("soundGrid", &ShowcasePanel::soundGrid)
        .Field("tipsOnStart", &ShowcasePanel::tipsOnStart)
        .Method<&ShowcasePanel::OnMessageBtn>("OnMessageBtn")
        .Method<&ShowcasePanel::OnQuestionBtn>("OnQuestionBtn")
        .Method<&ShowcasePanel::OnFlyTipsBtn>("OnFlyTipsBtn")
        .Method<&ShowcasePanel::OnPopBtn>("OnPopBtn");
    eng::TypeBuilder<SoundButton>("SoundButton")
        .Doc("Plays its sound when its button is pressed.")
        .Field("soundType", &SoundButton::soundType)
        .Method<&SoundButton::Play>("Play");
    eng::TypeBuilder<LanguageSample>("LanguageSample")
        .Doc("A label with texts of one fixed language (or language display names).")
        .Field("language", &LanguageSample::language)
        .Field("keys", &LanguageSample::keys)
        .Field("displayNames", &LanguageSample::displayNames)
        .Field("separator", &LanguageSample::separator);
}
