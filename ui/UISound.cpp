/*
 * Requests the click, doing nothing when Instance() yields no manager.
 */
#include "ui/UISound.h"

#include "foundation/SoundManager.h"

void PlayUIButtonClick() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayAudio(SoundType::UIButtonClick, false, 1);
}
