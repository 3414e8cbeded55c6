/*
 * Loads sprites by name, keeps them with their pixels, and hands out SpriteInfo pointers. A sprite
 * refers to its pixels by an index into one list of surfaces, where index 0 is a placeholder for
 * images that are missing or unusable. Settings come from an optional JSON file or from SetMeta,
 * which takes precedence. Replacing a sprite or clearing the store can end the life of earlier
 * pointers, so both raise a generation number that SpriteLookup checks before reusing its own.
 */
#include "engine/render/Sprites.h"
#include "engine/render/SpriteTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct SurfaceDel {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

struct Meta {
    float ppu = Sprites::kDefaultPixelsPerUnit;
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
};

// SpriteInfo::texture indexes surfaces, so entries are only appended until Clear empties the list.
// Removing or reordering one would make sprites show the wrong image.
struct State {
    // Each SpriteInfo has its own allocation, so pointers from Get stay valid as the map grows,
    // until Clear or a FromPixels of the same name.
    std::unordered_map<std::string, std::unique_ptr<SpriteInfo>> sprites;
    std::unordered_map<std::string, Meta> overrides;
    std::vector<std::unique_ptr<SDL_Surface, SurfaceDel>> surfaces;  // index 0: placeholder
    uint64_t generation = 1;
    bool imgInit = false;
};
State& st() {
    static State s;
    return s;
}

constexpr int kPlaceholderSize = 64;

SDL_Surface* MakePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kPlaceholderSize; ++y) {
        // Rows are found through pitch, which counts bytes and may exceed the width of the pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kPlaceholderSize; ++x) {
            // Squares of 16 pixels, so 64 pixels make a 4x4 checkerboard.
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            row[x] = dark ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 40, 0, 40, 255);
        }
    }
    return s;
}

// Has to run before any other surface is added, or a real sprite would take index 0.
void EnsurePlaceholder(State& s) {
    if (s.surfaces.empty()) s.surfaces.emplace_back(MakePlaceholder());
}

void ApplyMeta(SpriteInfo& info, const Meta& m) {
    // SetMeta accepts any ppu; zero or less falls back to the default here, which keeps it usable
    // as a divisor.
    info.pixelsPerUnit = m.ppu > 0 ? m.ppu : Sprites::kDefaultPixelsPerUnit;
    info.pivot = m.pivot;
    std::memcpy(info.border, m.border, sizeof m.border);
}

// Reads NAME.meta.json; a field of the wrong type or out of range keeps its default, with a message.
Meta ReadMeta(const std::string& name, std::vector<std::string>& errors) {
    Meta m;
    std::string text;
    // The settings file is optional, so its absence gives the defaults without a message.
    if (!Resources::ReadText(name + ".meta", ".json", text)) return m;
    const std::string file = name + ".meta.json";
    // With exceptions turned off, broken JSON yields a discarded value, which fails the object
    // test below like any other non-object.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        errors.push_back(file + ": not a JSON object; sprite settings ignored");
        return m;
    }
    // Writes to out only when all count values pass, so a field is taken whole or not at all: a
    // pivot of [0.5] is reported and both defaults stay. A count of 1 expects a bare number, not
    // an array.
    auto numbers = [&](const char* field, size_t count, float lo, float hi, float* out) {
        auto it = j.find(field);
        if (it == j.end()) return;
        bool ok = count == 1 ? it->is_number() : it->is_array() && it->size() == count;
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; ok && i < count; ++i) {
            const auto& e = count == 1 ? *it : (*it)[i];
            ok = e.is_number() && std::isfinite(e.get<double>()) && e.get<double>() >= lo && e.get<double>() <= hi;
            if (ok) v[i] = e.get<float>();
        }
        if (!ok) {
            errors.push_back(file + ": field '" + field + "': " + (count == 1 ? std::string("a number") : std::to_string(count) + " numbers") +
                             " from " + std::to_string(int(lo)) + " to " + std::to_string(int(hi)) + " expected; ignored");
            return;
        }
        std::memcpy(out, v, sizeof(float) * count);
    };
    // numbers fills plain floats, so ppu and pivot go through locals that start at the defaults;
    // border is already an array and is written in place.
    float ppu = m.ppu, pivot[2] = {m.pivot.x, m.pivot.y};
    numbers("pixelsPerUnit", 1, 1, 100000, &ppu);
    numbers("pivot", 2, -100, 100, pivot);
    numbers("border", 4, 0, float(Sprites::kMaxImageSide), m.border);
    m.ppu = ppu;
    m.pivot = {pivot[0], pivot[1]};
    return m;
}

// Width and height from a PNG header; false when the file is not a PNG (the decoder then says why).
bool PngSize(const std::string& path, long& w, long& h) {
    unsigned char b[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(b, 1, sizeof b, f) == sizeof b;
    std::fclose(f);
    if (!read || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
    // Width and height are big-endian at bytes 16 and 20, after the signature and the first
    // chunk's length and type. Bytes 0, 0, 4, 0 mean 4 * 256 = 1024.
    w = long(b[16]) << 24 | long(b[17]) << 16 | long(b[18]) << 8 | long(b[19]);
    h = long(b[20]) << 24 | long(b[21]) << 16 | long(b[22]) << 8 | long(b[23]);
    return true;
}

// Empty when the image at `path` may be decoded, else why not.
std::string ImageProblem(const std::string& path) {
    long w = 0, h = 0;
    // Only the header is read, so an oversized PNG is refused before memory is spent on decoding
    // it. Other files pass here and are left to the decoder.
    if (PngSize(path, w, h) && (w > Sprites::kMaxImageSide || h > Sprites::kMaxImageSide))
        return std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " + std::to_string(Sprites::kMaxImageSide) + "x" +
               std::to_string(Sprites::kMaxImageSide);
    return {};
}

}  // namespace

const SpriteInfo* Sprites::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    State& s = st();
    std::string key(name);
    // Failed loads are cached as well, so an error is logged once per name and a file added later
    // is not noticed until Clear.
    if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second.get();
    EnsurePlaceholder(s);
    auto info = std::make_unique<SpriteInfo>();
    info->name = key;
    std::string path;
    SDL_Surface* loaded = nullptr;
    if (Resources::Resolve(name, ".png", path)) {
        if (!s.imgInit) {
            IMG_Init(IMG_INIT_PNG);
            s.imgInit = true;
        }
        const std::string tooLarge = ImageProblem(path);
        if (tooLarge.empty())
            if (SDL_Surface* raw = IMG_Load(path.c_str())) {
                // Brings the image to the same pixel format as the placeholder and FromPixels. raw
                // is freed whether or not this succeeds; on failure loaded stays null and the
                // placeholder is used.
                loaded = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
        if (!loaded)
            Log::Error("Sprite \"" + key + "\": " + path + " could not be decoded (" + (tooLarge.empty() ? SDL_GetError() : tooLarge.c_str()) +
                       "); drawing a placeholder");
    } else {
        Log::Error("Sprite \"" + key + "\" not found (no " + key + ".png below the assets folder); drawing a placeholder");
    }
    std::vector<std::string> metaErrors;
    Meta meta = ReadMeta(key, metaErrors);
    for (auto& e : metaErrors) Log::Error(e);
    // An override replaces the file's settings as a whole; fields are not merged.
    if (auto o = s.overrides.find(key); o != s.overrides.end()) meta = o->second;
    ApplyMeta(*info, meta);
    if (loaded) {
        info->width = loaded->w;
        info->height = loaded->h;
        // Taken before the surface is appended, so the current count is the index it will get.
        info->texture = uint32_t(s.surfaces.size());
        s.surfaces.emplace_back(loaded);
    } else {
        info->missing = true;
        info->width = info->height = int(info->pixelsPerUnit);  // one unit square
        info->texture = 0;
    }
    // Fetched before the move below empties info; the object itself stays at the same address.
    const SpriteInfo* out = info.get();
    s.sprites.emplace(std::move(key), std::move(info));
    return out;
}

// Examines the files without decoding the image or caching anything. An image that cannot be found
// is not reported. errors may already hold messages, so success means that none were added.
bool Sprites::Check(std::string_view name, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    std::string key(name), path;
    if (Resources::Resolve(name, ".png", path))
        if (std::string p = ImageProblem(path); !p.empty()) errors.push_back(key + ".png: " + p);
    ReadMeta(key, errors);
    return errors.size() == before;
}

// Works before or after the sprite is loaded. A loaded one is changed in place, so existing
// pointers see the new values and the generation need not rise. A null border means all zeros.
void Sprites::SetMeta(std::string_view name, float ppu, Vec2 pivot, const float border[4]) {
    State& s = st();
    Meta m;
    m.ppu = ppu;
    m.pivot = pivot;
    if (border) std::memcpy(m.border, border, sizeof m.border);
    std::string key(name);
    s.overrides[key] = m;
    if (auto it = s.sprites.find(key); it != s.sprites.end()) {
        SpriteInfo& info = *it->second;
        ApplyMeta(info, m);
        // A missing sprite's size in pixels follows pixelsPerUnit, so it must be set again to
        // remain one unit square.
        if (info.missing) info.width = info.height = int(info.pixelsPerUnit);
    }
}

const SpriteInfo* Sprites::FromPixels(std::string_view name, int w, int h, const uint8_t* rgba) {
    State& s = st();
    EnsurePlaceholder(s);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return Get(name);
    // The input rows are packed at w * 4 bytes while the surface may pad its own, hence a copy per
    // row. rgba must hold w * h * 4 bytes.
    for (int y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(surf->pixels) + y * surf->pitch, rgba + size_t(y) * w * 4, size_t(w) * 4);
    std::string key(name);
    auto info = std::make_unique<SpriteInfo>();
    info->name = key;
    info->width = w;
    info->height = h;
    info->texture = uint32_t(s.surfaces.size());
    s.surfaces.emplace_back(surf);
    // Settings start from the defaults and take only an override; no meta file is read for sprites
    // made from pixels.
    Meta meta;
    if (auto o = s.overrides.find(key); o != s.overrides.end()) meta = o->second;
    ApplyMeta(*info, meta);
    const SpriteInfo* out = info.get();
    // Destroys any earlier SpriteInfo of this name, so plain pointers to it become invalid. Its
    // surface keeps its index until Clear.
    s.sprites[key] = std::move(info);
    ++s.generation;  // a name may have been replaced
    return out;
}

SDL_Surface* Sprites::Surface(uint32_t texture) {
    State& s = st();
    EnsurePlaceholder(s);
    // An index past the end, such as one kept from before Clear, falls back to the placeholder.
    return texture < s.surfaces.size() ? s.surfaces[texture].get() : s.surfaces[0].get();
}

// Counts the placeholder too, so it is one more than the images stored, or 0 before first use and
// after Clear.
uint32_t Sprites::textureCount() { return uint32_t(st().surfaces.size()); }

void Sprites::Clear() {
    State& s = st();
    s.sprites.clear();
    s.overrides.clear();
    s.surfaces.clear();
    // Raised, not reset, so that a SpriteLookup filled before Clear cannot mistake its old pointer
    // for a current one.
    ++s.generation;
}

uint64_t Sprites::generation() { return st().generation; }

const SpriteInfo* SpriteLookup::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    // Checks the generation before handing out info_, which may point to a destroyed sprite. The
    // old pointer is only tested for null here, not followed.
    if (!info_ || gen_ != Sprites::generation() || name_ != name) {
        info_ = Sprites::Get(name);
        name_ = name;
        gen_ = Sprites::generation();
    }
    return info_;
}

}  // namespace eng
