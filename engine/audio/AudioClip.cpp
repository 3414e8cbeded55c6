/*
 * Turns a sound's resource name into a shared clip that knows its format and length but holds no
 * samples. Load resolves the name to a path, answers from the cache when it can, and otherwise
 * hands the start of the file to ParseWavHeader. Clips and failed paths go into separate maps of
 * one static cache, which keeps them until ClearCache.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Built byte by byte because WAV fields are little-endian and may be unaligned; bytes 44 AC 00 00
// give 44100.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> byPath;
    std::map<std::string, bool, std::less<>> badFiles;  // reported once
};
ClipCache& Cache() {
    static ClipCache c;
    return c;
}
}  // namespace

bool ParseWavHeader(const uint8_t* d, size_t n, uint64_t fileSize, WavInfo& out, std::string& why) {
    out = WavInfo{};
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    int format = 0;
    size_t p = 12;
    while (p + 8 <= n) {
        const uint8_t* ch = d + p;
        uint32_t size = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            if (size < 16 || p + 8 + 16 > n) {
                why = "short fmt chunk";
                return false;
            }
            const uint8_t* f = ch + 8;
            format = U16(f);
            out.channels = U16(f + 2);
            out.sampleRate = int(U32(f + 4));
            out.blockAlign = U16(f + 12);
            out.bitsPerSample = U16(f + 14);
            // An extensible header keeps the real format code in the first two bytes of its
            // sub-format field, so the checks below see 1 or 3 for these files too.
            if (format == 0xFFFE && size >= 26 && p + 8 + 26 <= n) format = U16(f + 24);
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFmt) {
                why = "data before fmt";
                return false;
            }
            if (format != 1 && format != 3) {
                why = "unsupported sample format " + std::to_string(format);
                return false;
            }
            // Block size and rate are divisors below, so zero has to be refused first. With 4-byte
            // frames at 44100 Hz, 176400 data bytes give 44100 frames, or 1 second.
            if (out.channels <= 0 || out.sampleRate <= 0 || out.blockAlign <= 0 || out.bitsPerSample <= 0) {
                why = "bad fmt values";
                return false;
            }
            out.dataOffset = uint32_t(p + 8);
            uint64_t avail = fileSize > out.dataOffset ? fileSize - out.dataOffset : 0;
            out.dataBytes = uint32_t(std::min<uint64_t>(size, avail));  // a truncated file plays what it has
            uint32_t frames = out.dataBytes / uint32_t(out.blockAlign);
            out.length = double(frames) / double(out.sampleRate);
            return true;
        }
        // The size field leaves out the pad byte after an odd-sized chunk: a size of 5 moves p on
        // by 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1u);
        if (p < 12) break;  // overflow
    }
    why = haveFmt ? "no data chunk" : "no fmt chunk";
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourceName) {
    std::string path;
    if (!Resources::Resolve(resourceName, ".wav", path)) return nullptr;
    ClipCache& c = Cache();
    if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second;
    if (c.badFiles.count(path)) return nullptr;
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    std::string why = "cannot be read";
    WavInfo info;
    bool ok = false;
    if (f) {
        uint64_t size = uint64_t(f.tellg());
        f.seekg(0);
        // The data chunk's header must lie within these first 64 KiB; the samples may run past
        // them, as the full file size is passed separately.
        std::string head(size_t(std::min<uint64_t>(size, 64 * 1024)), '\0');
        f.read(head.data(), std::streamsize(head.size()));
        ok = f && ParseWavHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(), size, info, why);
    }
    if (!ok) {
        c.badFiles[path] = true;
        Log::Error("audio: " + std::string(resourceName) + ".wav: " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::string(resourceName);
    clip->path_ = path;
    clip->info_ = info;
    c.byPath.emplace(path, clip);
    return clip;
}

// Clips still held by a source live on through their shared pointer. Forgetting the failed paths
// means a bad file is tried, and logged, again.
void AudioClip::ClearCache() {
    Cache().byPath.clear();
    Cache().badFiles.clear();
}

}  // namespace eng
