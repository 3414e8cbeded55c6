/*
 * Stateless helpers for panels: text lookup with a fallback, formatting of times and colours, and
 * the sound switch. The sound state lives in SoundManager, which ToggleSound changes and
 * ShowSoundState reads.
 */
#include "ui/GamePanelUtil.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "foundation/Util.h"
#include "ui/UISound.h"

namespace gamepanels {

void PlayClick() { PlayUIButtonClick(); }

std::string Loc(const std::string& key, const std::string& fallback) {
    std::string text;
    if (eng::World::Exists())
        if (Localization* l =
                Localization::HasInstance() ? Localization::Instance() : eng::W().FindObjectOfType<Localization>())
            text = l->GetString(key);
    // An empty result stands for a missing world, a missing table or a missing text alike.
    return text.empty() ? fallback : text;
}

std::string LocFormat(const std::string& key, const std::string& fallback, const std::vector<std::string>& args) {
    return Util::Format(Loc(key, fallback), args);
}

std::string SecondsText(float seconds) {
    char buf[48];
    // Rounding first sends ties away from zero instead of leaving them to printf: 0.125 becomes 13
    // / 100 and prints as 0.13.
    std::snprintf(buf, sizeof buf, "%.2f", std::round(double(seconds) * 100.0) / 100.0);
    std::string s = buf;
    // Zeros are cut only behind a decimal point, so "150.00" ends as "150" and not "15".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // -0.001 rounds to negative zero, which prints as "-0.00" and is cut to "-0".
    return s == "-0" ? "0" : s;
}

std::string ColorHex(float r, float g, float b) {
    // Clamps to 0..1 before scaling, so each part fits two hex digits: 0.5 gives 127.5, rounded to
    // 128, or "80".
    auto byte = [](float v) { return int(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ToggleSound() {
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    if (sm->SoundOpen()) {
        sm->StopSound();
        sm->StopMusic();
    } else {
        sm->ResumeMusic();
        sm->ResumeSound();
    }
}

void ShowSoundState(eng::Image* on, eng::Image* off) {
    SoundManager* sm = SoundManager::Instance();
    // Without a sound manager the switch shows as off.
    bool open = sm && sm->SoundOpen();
    if (off) off->gameObject()->SetActive(!open);
    if (on) on->gameObject()->SetActive(open);
}

}  // namespace gamepanels
