#pragma once
// Where sounds become audible. Headless runs (and machines without audio) use the silent device;
// windowed runs use the SDL_mixer device. Sources keep their own play state either way.
#include <string>

namespace eng {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // False for the silent device: nothing to keep in step.
    virtual bool audible() const = 0;
    // Starts `clip` at `offset` seconds; a voice handle, or -1.
    virtual int Play(AudioClip& clip, double offset, bool loop, float pitch, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    // False once a non-looping voice has run out (or after Stop). A looping voice that was started in
    // the middle of its clip goes on with the whole clip here.
    virtual bool IsActive(int voice) = 0;
    // Frees the device data of every clip (called before the clip cache is emptied).
    virtual void StopAll() = 0;
};

class Audio {
public:
    // The device for this run: silent when `Services::headless`, otherwise SDL_mixer (opened on first
    // use; silent with one message when no audio device can be opened).
    static AudioDevice& Device();
    // Closes the mixer (if it was opened).
    static void Shutdown();
    // While deferred, Device() answers the silent device and the mixer is not opened: a window shows
    // its first frame without waiting for audio. Sources that are playing join in, at their current
    // place, once it is audible.
    static void SetDeferred(bool deferred);
    // Mixing channels of the mixer device: 10 effects + 1 music; more are added when needed.
    static constexpr int kMixChannels = 11;
};

}  // namespace eng
