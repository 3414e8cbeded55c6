/*
 * Plays effects and music through audio sources created on the manager's own object. Awake creates
 * the channels, then Start loads the volumes and applies the stored switches, so both must have
 * run before the player's settings take effect. Effects take the first idle channel; music has one
 * channel to itself. Muting combines two things, the stored switch and the unstored ad pause, and
 * the methods that unmute respect both.
 */
#include "foundation/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"

using eng::AudioSource;
using eng::Prefs;

namespace {
// Indexed by the SoundType value, so the order must match the enumeration. The texts are also the
// resource names, and renaming one changes which sound is loaded.
const char* const kSoundNames[kSoundTypeCount] = {
    "TriggerButton", "Ding", "WinApplause", "SpineOut", "BrickBroken", "Spring", "FallIntoWater", "Jump",
    "UIButtonClick", "PickFlag", "BGM_DuJuanYuanWuQu", "Knock", "DoorOpen", "Dog", "FireBullet", "CountDown",
    "Hit", "HitWall", "Switch", "Right", "Error", "Bird", "Eat", "MoveUp", "HaHaHa", "Drink", "OpenLock",
    "FuMove", "Rocket", "Scale", "SpringBroken", "Drink3"};

// Settings are stored under these exact texts; changing one makes the player's saved value
// unreachable.
constexpr const char* kSoundKey = "SoundVesk";
constexpr const char* kMusicKey = "MusicKey";
constexpr const char* kAudioVolumeKey = "audioVolume";
constexpr const char* kMusicVolumeKey = "musicVolume";

AudioSource* NewChannel(eng::GameObject* go) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
}
}  // namespace

const char* SoundTypeName(SoundType t) {
    int i = int(t);
    // The check comes before the lookup because a SoundType cast from a number may lie outside the
    // table.
    return i >= 0 && i < kSoundTypeCount ? kSoundNames[i] : "";
}

void SoundManager::Awake() {
    // Registers this component, so Instance() returns it without searching the scene or creating
    // another.
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
    audioChannels.clear();
    // audioChannelCount is read only here; changing it later adds or removes no channels.
    for (int i = 0; i < audioChannelCount; ++i) audioChannels.emplace_back(NewChannel(gameObject()));
    musicChannel = NewChannel(gameObject());
}

void SoundManager::Start() {
    InitVolume();
    // With nothing stored the default is SOUND_OPEN, so a first run goes through ResumeSound,
    // which also writes the key.
    switch (Prefs::GetInt(kSoundKey, SOUND_OPEN)) {
        case SOUND_OPEN: ResumeSound(); break;
        case SOUND_MUTE: StopSound(); break;
        default: break;  // never written by the game: leave as it is
    }
    switch (Prefs::GetInt(kMusicKey, SOUND_OPEN)) {
        case SOUND_OPEN: ResumeMusic(); break;
        case SOUND_MUTE: StopMusic(); break;
        default: break;
    }
}

AudioSource* SoundManager::FindAudioChannel() {
    // Searching from the front reuses the earliest idle channel; references to destroyed sources
    // are skipped.
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get(); s && !s->isPlaying()) return s;
    return nullptr;
}

AudioSource* SoundManager::PlayAudio(const std::string& path, bool loop, float vol) {
    AudioSource* s = FindAudioChannel();
    if (!s) {
        // The designed limit of simultaneous effects; a diagnostic, not a fault.
        eng::Log::Error("null == audio source", false);
        return nullptr;
    }
    s->LoadClip("Sound/" + path);
    s->loop = loop;
    // The general factor and the caller's volume multiply: 0.5 and 0.8 give 0.4. Mute is left as
    // the switches set it on the channel.
    s->volume = audioVolume * vol;
    s->Play();
    return s;
}

AudioSource* SoundManager::PlayAudio(SoundType type, bool loop, float vol) { return PlayAudio(SoundTypeName(type), loop, vol); }

void SoundManager::PlayMusic(const std::string& path, bool loop, float vol) {
    AudioSource* m = musicChannel.get();
    if (!m) return;
    m->LoadClip("Sound/" + path);
    m->loop = loop;
    // Kept apart from musicVolume so SetMusicVolume can rescale the running music. Asked for at
    // 0.5 with musicVolume 0.8 it plays at 0.4; raising musicVolume to 1 gives 0.5.
    musicClipVolume = vol;
    m->volume = musicVolume * vol;
    m->Play();
}

void SoundManager::SetAdPause(bool paused) {
    // Remembered so that ResumeSound or ResumeMusic during an ad keeps the channels muted. When
    // the pause ends, a channel becomes audible only if its switch is open.
    adPause = paused;
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get()) s->mute = paused || !soundOpen;
    if (AudioSource* m = musicChannel.get()) m->mute = paused || !musicOpen;
}

void SoundManager::StopSound() {
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get()) s->mute = true;
    soundOpen = false;
    Prefs::SetInt(kSoundKey, SOUND_MUTE);
}

void SoundManager::ResumeSound() {
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get()) s->mute = adPause;
    Prefs::SetInt(kSoundKey, SOUND_OPEN);
    soundOpen = true;
}

void SoundManager::StopMusic() {
    if (AudioSource* m = musicChannel.get()) m->mute = true;
    musicOpen = false;
    Prefs::SetInt(kMusicKey, SOUND_MUTE);
}

void SoundManager::ResumeMusic() {
    if (AudioSource* m = musicChannel.get()) m->mute = adPause;
    musicOpen = true;
    Prefs::SetInt(kMusicKey, SOUND_OPEN);
}

void SoundManager::InitVolume() {
    // Without a stored value the factor is 1, which leaves the caller's volumes unchanged.
    musicVolume = Prefs::GetFloat(kMusicVolumeKey, 1);
    audioVolume = Prefs::GetFloat(kAudioVolumeKey, 1);
}

void SoundManager::SaveVolume() {
    // Both factors are written together, so either setter stores the pair.
    Prefs::SetFloat(kAudioVolumeKey, audioVolume);
    Prefs::SetFloat(kMusicVolumeKey, musicVolume);
}

void SoundManager::SetMusicVolume(float v) {
    // 1.4 becomes 1 and -0.2 becomes 0, so the stored factor stays in range.
    musicVolume = std::clamp(v, 0.0f, 1.0f);
    if (AudioSource* m = musicChannel.get()) m->volume = musicVolume * musicClipVolume;
    SaveVolume();
}

void SoundManager::SetAudioVolume(float v) {
    audioVolume = std::clamp(v, 0.0f, 1.0f);  // effects are short: the next ones play at it
    SaveVolume();
}

void SoundManager::ChangePitch() {
    // Only effects playing now are slowed; idle channels and the music keep their pitch.
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get(); s && s->isPlaying()) s->pitch = 0.7f;
}

void SoundManager::ResumePitch() {
    // Covers idle channels too, because an effect slowed by ChangePitch may have ended since,
    // leaving 0.7 on its channel.
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get()) s->pitch = 1;
}

void SoundManager::ClearAllAudioClip() {
    for (auto& ref : audioChannels)
        if (AudioSource* s = ref.get()) s->SetClip(nullptr);
}

void SoundManager::ClearMusicAudioClip() {
    if (AudioSource* m = musicChannel.get()) m->SetClip(nullptr);
}

TARVO_REGISTER(RegisterSoundManager) {
    // Enumeration members come from the same table as the resource names, so assets and code
    // agree. "PlayAudio" is bound to the one-argument PlayAudioByName, since PlayAudio itself is
    // overloaded.
    std::vector<std::pair<std::string, int>> members;
    for (int i = 0; i < kSoundTypeCount; ++i) members.emplace_back(kSoundNames[i], i);
    eng::RegisterEnum<SoundType>("SoundType", members);
    eng::TypeBuilder<SoundManager>("SoundManager")
        .Order(-800)
        .Doc("Music channel and first-free effect channels; stored sound and music switches.")
        .Field("audioChannelCount", &SoundManager::audioChannelCount)
        .Method<&SoundManager::StopSound>("StopSound")
        .Method<&SoundManager::ResumeSound>("ResumeSound")
        .Method<&SoundManager::StopMusic>("StopMusic")
        .Method<&SoundManager::ResumeMusic>("ResumeMusic")
        .Method<&SoundManager::SaveVolume>("SaveVolume")
        .Method<&SoundManager::ChangePitch>("ChangePitch")
        .Method<&SoundManager::ResumePitch>("ResumePitch")
        .Method<&SoundManager::ClearAllAudioClip>("ClearAllAudioClip")
        .Method<&SoundManager::ClearMusicAudioClip>("ClearMusicAudioClip")
        .Method<&SoundManager::PlayAudioByName>("PlayAudio")
        .Method<&SoundManager::PlaySound>("PlaySound");
}
