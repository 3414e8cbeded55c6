#include "ui/UISound.h"

#if __has_include("foundation/SoundManager.h")
#include "foundation/SoundManager.h"
void PlayUIButtonClick() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayAudio(SoundType::UIButtonClick, false, 1);
}
#else
void PlayUIButtonClick() {}  // silent until the sound manager is part of the build
#endif
