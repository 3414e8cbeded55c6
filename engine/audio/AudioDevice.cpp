// The silent device and the SDL_mixer device.
//
// Mixer: every playing source takes one mixing channel (11 are allocated: 10 effects + 1 music; more
// are added if more sources sound at once). Clips are decoded with Mix_LoadWAV into the device
// format. SDL_mixer has no pitch control, so pitch is approximated by resampling: a chunk resampled
// with linear interpolation is cached per clip and per pitch (rounded to 0.01). A pitch change while
// playing restarts the voice from the same place at the new rate; starting in the middle of a clip
// plays the tail of the chunk and then, if looping, the whole chunk again.
//
// Long clips (music) at the normal pitch are not decoded whole: they stream through the mixer's one
// music stream, converted to the device format a buffer at a time. Only one plays so at once; a
// second long clip (or one at another pitch) takes the decoded path.
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"

namespace eng {

struct AudioClip::DeviceData {
    bool tried = false;
    bool musicTried = false;
    Mix_Music* music = nullptr;                          // streamed from the file
    Mix_Chunk* decoded = nullptr;                        // pitch 1, device format
    std::map<int, std::vector<uint8_t>> resampled;       // pitch*100 -> samples
    std::map<int, Mix_Chunk*> chunks;                    // pitch*100 -> chunk over `resampled` (or decoded)
    ~DeviceData() {
        for (auto& [k, c] : chunks)
            if (c != decoded) Mix_FreeChunk(c);
        if (decoded) Mix_FreeChunk(decoded);
        if (music) Mix_FreeMusic(music);
    }
};

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;
void AudioClip::SetDeviceData(std::unique_ptr<DeviceData> d) { device_ = std::move(d); }

namespace {

class SilentDevice final : public AudioDevice {
public:
    const char* name() const override { return "silent"; }
    bool audible() const override { return false; }
    int Play(AudioClip&, double, bool, float, float) override { return -1; }
    void Stop(int) override {}
    void SetGain(int, float) override {}
    bool IsActive(int) override { return false; }
    void StopAll() override {}
};

class MixerDevice final : public AudioDevice {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why_ = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Uint16 fmt = 0;
        Mix_QuerySpec(&freq_, &fmt, &chans_);
        s16_ = fmt == AUDIO_S16SYS;
        Mix_AllocateChannels(Audio::kMixChannels);
        slots_.assign(Audio::kMixChannels, Slot{});
        return true;
    }
    void Close() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const std::string& why() const { return why_; }

    const char* name() const override { return "SDL_mixer"; }
    bool audible() const override { return true; }

    int Play(AudioClip& clip, double offset, bool loop, float pitch, float gain) override {
        if (int voice = PlayStreamed(clip, offset, loop, pitch, gain); voice >= 0) return voice;
        Mix_Chunk* full = ChunkFor(clip, pitch);
        if (!full) return -1;
        int ch = FreeChannel();
        Slot& s = slots_[ch];
        s.busy = true;
        s.gen = (s.gen + 1) & 0x7fffff;
        uint32_t frame = uint32_t(chans_) * 2u;
        uint32_t start = 0;
        if (offset > 0 && pitch > 0) start = uint32_t(offset / pitch * freq_) * frame;
        Mix_Chunk* playChunk = full;
        if (start > 0 && start < full->alen) {
            s.tail = Mix_QuickLoad_RAW(full->abuf + start, full->alen - start);
            playChunk = s.tail ? s.tail : full;
        }
        s.full = full;
        s.loopAfterTail = loop && playChunk != full;
        Mix_Volume(ch, int(std::lround(gain * MIX_MAX_VOLUME)));
        if (Mix_PlayChannel(ch, playChunk, loop && playChunk == full ? -1 : 0) < 0) {
            Release(ch);
            return -1;
        }
        if (pitch <= 0) Mix_Pause(ch);
        return ch | (s.gen << 8);
    }
    void Stop(int voice) override {
        if (IsMusicVoice(voice)) {
            Mix_HaltMusic();
            music_.busy = false;
        } else if (int ch = Channel(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            Release(ch);
        }
    }
    void SetGain(int voice, float gain) override {
        if (IsMusicVoice(voice)) Mix_VolumeMusic(int(std::lround(gain * MIX_MAX_VOLUME)));
        else if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, int(std::lround(gain * MIX_MAX_VOLUME)));
    }
    bool IsActive(int voice) override {
        if (IsMusicVoice(voice)) return Mix_PlayingMusic() != 0;
        int ch = Channel(voice);
        if (ch < 0) return false;
        if (Mix_Playing(ch)) return true;
        Slot& s = slots_[ch];
        if (s.loopAfterTail) {  // the tail ran out: go on with the whole clip, looping
            s.loopAfterTail = false;
            if (Mix_PlayChannel(ch, s.full, -1) >= 0) return true;
        }
        return false;
    }
    void StopAll() override {
        Mix_HaltMusic();
        music_.busy = false;
        Mix_HaltChannel(-1);
        for (size_t i = 0; i < slots_.size(); ++i) Release(int(i));
    }

    // Clips at least this long stream (when the music stream is free and the pitch is 1).
    static constexpr double kStreamSeconds = 10;

private:
    // Voice handles: channel in the low 8 bits (effects use 0..254), generation above.
    static constexpr int kMusicChannel = 0xff;
    struct Music {
        bool busy = false;
        int gen = 0;
    };

    bool IsMusicVoice(int voice) const {
        return voice >= 0 && (voice & 0xff) == kMusicChannel && music_.busy && music_.gen == (voice >> 8);
    }
    int PlayStreamed(AudioClip& clip, double offset, bool loop, float pitch, float gain) {
        if (music_.busy || clip.length() < kStreamSeconds || std::lround(pitch * 100) != 100) return -1;
        if (!clip.deviceData()) clip.SetDeviceData(std::make_unique<AudioClip::DeviceData>());
        AudioClip::DeviceData& d = *clip.deviceData();
        if (!d.musicTried) {
            d.musicTried = true;
            d.music = Mix_LoadMUS(clip.path().c_str());
            if (!d.music) Log::Info("audio: " + clip.name() + " does not stream (" + Mix_GetError() + "); decoding it whole");
        }
        if (!d.music) return -1;
        Mix_VolumeMusic(int(std::lround(gain * MIX_MAX_VOLUME)));
        if (Mix_PlayMusic(d.music, loop ? -1 : 1) != 0) return -1;
        if (offset > 0) Mix_SetMusicPosition(offset);  // where seeking is not supported it starts over
        music_.busy = true;
        music_.gen = (music_.gen + 1) & 0x7fffff;
        return kMusicChannel | (music_.gen << 8);
    }

    struct Slot {
        bool busy = false;
        bool loopAfterTail = false;
        int gen = 0;
        Mix_Chunk* full = nullptr;
        Mix_Chunk* tail = nullptr;
    };

    int Channel(int voice) const {
        if (voice < 0) return -1;
        int ch = voice & 0xff;
        if (ch >= int(slots_.size()) || !slots_[ch].busy || slots_[ch].gen != (voice >> 8)) return -1;
        return ch;
    }
    void Release(int ch) {
        Slot& s = slots_[ch];
        if (s.tail) Mix_FreeChunk(s.tail);  // quick-loaded: frees the header only
        s.tail = s.full = nullptr;
        s.busy = s.loopAfterTail = false;
    }
    int FreeChannel() {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].busy) return int(i);
        if (slots_.size() >= 255) {  // voice handles hold 8 bits of channel
            Mix_HaltChannel(0);
            Release(0);
            return 0;
        }
        slots_.push_back(Slot{});
        Mix_AllocateChannels(int(slots_.size()));
        return int(slots_.size() - 1);
    }
    Mix_Chunk* ChunkFor(AudioClip& clip, float pitch) {
        if (!clip.deviceData()) clip.SetDeviceData(std::make_unique<AudioClip::DeviceData>());
        AudioClip::DeviceData& d = *clip.deviceData();
        if (!d.tried) {
            d.tried = true;
            d.decoded = Mix_LoadWAV(clip.path().c_str());
            if (!d.decoded) Log::Error("audio: cannot decode " + clip.name() + ": " + Mix_GetError());
            else d.chunks[100] = d.decoded;
        }
        if (!d.decoded) return nullptr;
        int key = int(std::lround(pitch * 100));
        if (key <= 0 || !s16_) key = 100;  // pitch 0 pauses the voice; other formats play unpitched
        if (auto it = d.chunks.find(key); it != d.chunks.end()) return it->second;
        // Linear resampling of interleaved 16-bit frames.
        const int16_t* src = reinterpret_cast<const int16_t*>(d.decoded->abuf);
        size_t srcFrames = d.decoded->alen / (size_t(chans_) * 2);
        double step = key / 100.0;
        size_t outFrames = size_t(double(srcFrames) / step);
        std::vector<uint8_t>& buf = d.resampled[key];
        buf.resize(outFrames * size_t(chans_) * 2);
        int16_t* dst = reinterpret_cast<int16_t*>(buf.data());
        for (size_t i = 0; i < outFrames; ++i) {
            double x = double(i) * step;
            size_t a = size_t(x);
            size_t b = a + 1 < srcFrames ? a + 1 : a;
            double t = x - double(a);
            for (int c = 0; c < chans_; ++c)
                dst[i * chans_ + c] = int16_t(std::lround(src[a * chans_ + c] * (1 - t) + src[b * chans_ + c] * t));
        }
        Mix_Chunk* chunk = buf.empty() ? nullptr : Mix_QuickLoad_RAW(buf.data(), Uint32(buf.size()));
        if (chunk) d.chunks[key] = chunk;
        return chunk;
    }

    std::string why_;
    int freq_ = 44100, chans_ = 2;
    bool s16_ = true;
    std::vector<Slot> slots_;
    Music music_;
};

struct DeviceState {
    SilentDevice silent;
    std::unique_ptr<MixerDevice> mixer;
    bool mixerTried = false;
    bool deferred = false;
};
DeviceState& State() {
    static DeviceState s;
    return s;
}

}  // namespace

AudioDevice& Audio::Device() {
    DeviceState& s = State();
    if (Services::Get().headless || s.deferred) return s.silent;
    if (!s.mixerTried) {
        s.mixerTried = true;
        auto m = std::make_unique<MixerDevice>();
        if (m->Open()) s.mixer = std::move(m);
        else Log::Info("audio: no audio device (" + m->why() + "); playing silently");
    }
    if (s.mixer) return *s.mixer;
    return s.silent;
}

void Audio::SetDeferred(bool deferred) { State().deferred = deferred; }

void Audio::Shutdown() {
    DeviceState& s = State();
    if (s.mixer) {
        s.mixer->StopAll();
        s.mixer->Close();
        s.mixer.reset();
    }
    s.mixerTried = false;
}

}  // namespace eng
