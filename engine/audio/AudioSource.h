#pragma once
// A sound emitter on a game object: one clip, loop, volume, mute and pitch.
//
// Playback is a state machine in frame time (one frame = 1 / target frame rate, not scaled by the
// time scale): a clip of length L at pitch p plays for L / p seconds, a looping clip until stopped.
// The state is the same with and without an audio device, so `isPlaying()` is deterministic; the
// device only makes it audible. A muted source keeps playing silently. A source without a clip
// plays nothing and is never busy. Disabling or destroying the source stops it.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
public:
    // Resource name of the clip set in assets ("Sound/Jump"); loaded at the first Play.
    std::string clipName;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays when enabled, if there is a clip
    float volume = 1;         // 0..1
    float pitch = 1;          // playback speed, 0..3

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> c);
    // Loads the clip by resource name; false (and no clip) when there is no such sound.
    bool LoadClip(const std::string& resourceName);

    void Play();
    void Stop();
    bool isPlaying() const;
    // Position in the clip, seconds.
    double time() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Advance() const;
    void ReleaseVoice() const;
    void SyncDevice();

    std::shared_ptr<AudioClip> clip_;
    mutable bool playing_ = false;
    mutable double pos_ = 0;
    mutable double basePos_ = 0;
    mutable uint64_t anchorFrame_ = 0;
    mutable float appliedPitch_ = 1;
    mutable int voice_ = -1;
    float voiceGain_ = -1;
    float voicePitch_ = 1;
};

}  // namespace eng
