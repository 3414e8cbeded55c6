/*
 * Tracks what a sound source is playing by counting frames, and keeps a device voice in step with
 * that state. Play sets the starting frame, and Advance works out the position from it whenever
 * the state is queried or updated. SyncDevice then starts, restarts or adjusts the voice to match,
 * never the other way round, so a missing device does not change the timing. The playback fields
 * are mutable because const queries can end a clip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"

namespace eng {

namespace {
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f; }
// Muting only zeroes the gain, so the voice keeps its place. A volume that is not finite counts as
// silence.
float Gain(const AudioSource& s) { return s.mute ? 0.0f : (std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f); }
uint64_t FrameNow() { return World::Exists() ? World::Get().frameCount() : 0; }
double FrameSeconds() { return World::Exists() ? 1.0 / World::Get().targetFrameRate() : 1.0 / 30; }
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
}

bool AudioSource::LoadClip(const std::string& resourceName) {
    SetClip(AudioClip::Load(resourceName));
    clipName = clip_ ? resourceName : std::string();
    return clip_ != nullptr;
}

void AudioSource::Play() {
    ReleaseVoice();
    // A non-empty clipName decides the clip: one set through SetClip under another name is
    // replaced here.
    if (!clipName.empty() && (!clip_ || clip_->name() != clipName)) clip_ = AudioClip::Load(clipName);
    pos_ = basePos_ = 0;
    anchorFrame_ = FrameNow();
    appliedPitch_ = ClampPitch(pitch);
    // An empty clip never enters the playing state, which also keeps the length used as divisor in
    // Advance above zero.
    playing_ = clip_ && clip_->length() > 0;
    if (!playing_) return;
    AudioDevice& dev = Audio::Device();
    if (dev.audible()) {
        voiceGain_ = Gain(*this);
        voicePitch_ = appliedPitch_;
        voice_ = dev.Play(*clip_, 0, loop, appliedPitch_, voiceGain_);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    pos_ = basePos_ = 0;
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() const {
    if (voice_ >= 0) Audio::Device().Stop(voice_);
    voice_ = -1;
}

// Brings the play position up to the current frame. The position is measured from the last pitch
// change (or loop wrap), so it does not drift with the number of queries; it ends within a
// microsecond of the clip's end.
void AudioSource::Advance() const {
    constexpr double kEps = 1e-6;
    uint64_t now = FrameNow();
    float p = ClampPitch(pitch);
    if (!playing_) {
        anchorFrame_ = now;
        appliedPitch_ = p;
        return;
    }
    // At 30 frames per second and pitch 2, 15 frames after the anchor add 15 / 30 * 2 = 1 second.
    // At pitch 0 the position stands still and the clip does not end.
    double pos = basePos_ + double(now - anchorFrame_) * FrameSeconds() * appliedPitch_;
    double len = clip_->length();
    if (pos >= len - kEps) {
        if (!loop) {
            playing_ = false;
            pos_ = basePos_ = 0;
            anchorFrame_ = now;
            appliedPitch_ = p;
            ReleaseVoice();
            return;
        }
        // Keeps the overshoot, so 2.5 in a 2-second clip becomes 0.5. Adding kEps first makes a
        // position a hair short of the end wrap to about 0 instead of staying at the end.
        pos = std::fmod(pos + kEps, len);
        basePos_ = pos;
        anchorFrame_ = now;
    }
    pos_ = pos;
    // The frames up to now were counted at the old pitch; moving the base and anchor here makes
    // the new pitch apply only from this frame on.
    if (p != appliedPitch_) {
        basePos_ = pos;
        anchorFrame_ = now;
        appliedPitch_ = p;
    }
}

bool AudioSource::isPlaying() const {
    Advance();
    return playing_;
}

double AudioSource::time() const {
    Advance();
    return pos_;
}

void AudioSource::SyncDevice() {
    AudioDevice& dev = Audio::Device();
    if (!dev.audible() || !playing_) return;
    float gain = Gain(*this);
    if (voice_ >= 0 && appliedPitch_ != voicePitch_) ReleaseVoice();  // restarted below at the new rate
    if (voice_ < 0 || !dev.IsActive(voice_)) {
        // Not sounding while it should (new pitch, loop switched on, or a device that came late).
        if (voice_ >= 0 && !loop) return;  // a one-shot that ran out a little early: let the state end it
        // The mixer keeps a channel reserved after its sound runs out, until Stop is called, so
        // the old voice must be given back before a new one is taken.
        ReleaseVoice();
        voiceGain_ = gain;
        voicePitch_ = appliedPitch_;
        voice_ = dev.Play(*clip_, pos_, loop, appliedPitch_, gain);
        return;
    }
    if (gain != voiceGain_) {
        voiceGain_ = gain;
        dev.SetGain(voice_, gain);
    }
}

// Advance must come first: SyncDevice relies on the position, applied pitch and playing flag it
// refreshes.
void AudioSource::Update() {
    Advance();
    SyncDevice();
}

// Re-enabling starts from the beginning, since OnDisable rewinds through Stop.
void AudioSource::OnEnable() {
    if (playOnAwake && (clip_ || !clipName.empty())) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

TARVO_REGISTER(RegisterAudioSource) {
    TypeBuilder<AudioSource>("AudioSource")
        .Doc("Plays one sound clip (resource name, e.g. \"Sound/Jump\"); muted sources keep playing silently.")
        .Field("clip", &AudioSource::clipName)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Stop>("Stop");
}

}  // namespace eng
