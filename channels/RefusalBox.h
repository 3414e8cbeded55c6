#pragma once
// The box a store's anti-addiction refusal shows: the player can only close the game.
#include <functional>
#include <string>

// Shows the refusal text followed by `tip` on top of every panel, with one button "确定" that runs
// `onOk` (without a UI manager, `onOk` runs at once).
void ShowRefusalBox(const std::string& tip, std::function<void()> onOk);
