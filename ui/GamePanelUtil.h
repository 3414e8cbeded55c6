#pragma once
// Small helpers shared by the game's panels: the click sound, localized texts, time labels.
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Button;
class Image;
}  // namespace eng

namespace gamepanels {

// The UI click: UIButtonClick once, volume 1.
void PlayClick();
// The text of `key` in the current language; `fallback` when the table has none.
std::string Loc(const std::string& key, const std::string& fallback = {});
// The text of `key` (or `fallback`) with {0}, {1}, ... filled; a bad format stays as it is.
std::string LocFormat(const std::string& key, const std::string& fallback, const std::vector<std::string>& args);
// Seconds rounded to two decimals, without trailing zeros: 12.5 -> "12.5", 150 -> "150", 3.456 -> "3.46".
std::string SecondsText(float seconds);
// "#RRGGBB" (upper case) of a colour.
std::string ColorHex(float r, float g, float b);

void SetActive(eng::GameObject* go, bool on);

// The sound switch of the panels: effects then music off when sound is on, else music then effects
// back on (the sound manager stores the choice).
void ToggleSound();
// Exactly one of the sound switch's two looks shows: `on` while sound is on.
void ShowSoundState(eng::Image* on, eng::Image* off);

}  // namespace gamepanels
