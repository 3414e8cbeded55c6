#pragma once
// The click sound of UI buttons ("UIButtonClick", once, volume 1, through the sound manager).
void PlayUIButtonClick();
