#pragma once
// A sound loaded by resource name ("Sound/Jump" -> assets/Sound/Jump.wav). The header is read at
// load (format and length); samples are loaded only by a device that plays them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;       // bytes per sample frame
    uint32_t dataOffset = 0;  // where the samples start in the file
    uint32_t dataBytes = 0;
    double length = 0;        // seconds
};

// Reads the RIFF/WAVE header of a file image (the first bytes suffice, `fileSize` is the whole size).
// False with a reason for anything that is not PCM or IEEE-float WAV.
bool ParseWavHeader(const uint8_t* data, size_t size, uint64_t fileSize, WavInfo& out, std::string& why);

class AudioClip {
public:
    AudioClip();
    ~AudioClip();
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const WavInfo& info() const { return info_; }
    double length() const { return info_.length; }

    // The clip of a resource name, cached by file. nullptr when there is no such sound (no message);
    // a file that is not a readable WAV is logged once and also gives nullptr.
    static std::shared_ptr<AudioClip> Load(std::string_view resourceName);
    static void ClearCache();

    // Device data (decoded and pitch-resampled buffers); owned by the clip.
    struct DeviceData;
    DeviceData* deviceData() const { return device_.get(); }
    void SetDeviceData(std::unique_ptr<DeviceData> d);

private:
    std::string name_, path_;
    WavInfo info_;
    std::unique_ptr<DeviceData> device_;
};

}  // namespace eng
