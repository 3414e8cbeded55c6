#pragma once
// Plays every sound of the game: one music channel and a fixed set of effect channels handed out
// first-free. Sounds are found by name under "Sound/". Two stored switches mute effects and music,
// two stored factors scale their volumes.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/Singleton.h"

namespace eng {
class AudioSource;
}

// The named sound effects; the member name is the resource name under "Sound/".
enum class SoundType {
    TriggerButton = 0, Ding = 1, WinApplause = 2, SpineOut = 3, BrickBroken = 4, Spring = 5, FallIntoWater = 6,
    Jump = 7, UIButtonClick = 8, PickFlag = 9, BGM_DuJuanYuanWuQu = 10, Knock = 11, DoorOpen = 12, Dog = 13,
    FireBullet = 14, CountDown = 15, Hit = 16, HitWall = 17, Switch = 18, Right = 19, Error = 20, Bird = 21,
    Eat = 22, MoveUp = 23, HaHaHa = 24, Drink = 25, OpenLock = 26, FuMove = 27, Rocket = 28, Scale = 29,
    SpringBroken = 30, Drink3 = 31
};
constexpr int kSoundTypeCount = 32;
// Member name ("" for a value outside the enumeration).
const char* SoundTypeName(SoundType t);

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int SOUND_OPEN = 1;
    static constexpr int SOUND_MUTE = 2;

    int audioChannelCount = 10;
    std::vector<eng::Ref<eng::AudioSource>> audioChannels;
    eng::Ref<eng::AudioSource> musicChannel;
    bool soundOpen = true;
    bool musicOpen = true;
    bool adPause = false;
    float audioVolume = 1;
    float musicVolume = 1;
    float musicClipVolume = 1;  // the volume the playing music was asked for, before musicVolume

    bool SoundOpen() const { return soundOpen; }
    bool MusicOpen() const { return musicOpen; }

    void Awake() override;
    void Start() override;

    // Plays "Sound/" + path on the first free effect channel; nullptr (and an error line) when all
    // channels are busy. A name without a sound plays silence.
    eng::AudioSource* PlayAudio(const std::string& path, bool loop = false, float vol = 1);
    eng::AudioSource* PlayAudio(SoundType type, bool loop = false, float vol = 1);
    void PlayMusic(const std::string& path, bool loop = true, float vol = 1);
    void StopSound();
    // Silences effects and music while a full-screen ad is up (not stored); off again: as the switches say.
    void SetAdPause(bool paused);
    bool AdPaused() const { return adPause; }
    void ResumeSound();
    void StopMusic();
    void ResumeMusic();
    eng::AudioSource* FindAudioChannel();
    void InitVolume();
    void SaveVolume();
    // Volumes in [0, 1] (clamped), stored: the music's applies at once, the effects' from the next effect.
    void SetMusicVolume(float v);
    void SetAudioVolume(float v);
    void ChangePitch();
    void ResumePitch();
    void ClearAllAudioClip();
    void ClearMusicAudioClip();

    // Bindable forms for assets.
    void PlayAudioByName(std::string path) { PlayAudio(path); }
    void PlaySound(SoundType type) { PlayAudio(type); }
};
