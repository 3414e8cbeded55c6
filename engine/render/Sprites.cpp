#include "engine/render/Sprites.h"
#include "engine/render/SpriteTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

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

struct State {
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
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kPlaceholderSize; ++x) {
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            row[x] = dark ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 40, 0, 40, 255);
        }
    }
    return s;
}

void EnsurePlaceholder(State& s) {
    if (s.surfaces.empty()) s.surfaces.emplace_back(MakePlaceholder());
}

void ApplyMeta(SpriteInfo& info, const Meta& m) {
    info.pixelsPerUnit = m.ppu > 0 ? m.ppu : Sprites::kDefaultPixelsPerUnit;
    info.pivot = m.pivot;
    std::memcpy(info.border, m.border, sizeof m.border);
}

Meta ReadMeta(const std::string& name) {
    Meta m;
    std::string text;
    if (!Resources::ReadText(name + ".meta", ".json", text)) return m;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error(name + ".meta.json: not a JSON object; sprite settings ignored");
        return m;
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end() && it->is_number()) m.ppu = it->get<float>();
    if (auto it = j.find("pivot"); it != j.end() && it->is_array() && it->size() == 2)
        m.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = j.find("border"); it != j.end() && it->is_array() && it->size() == 4)
        for (int i = 0; i < 4; ++i) m.border[i] = (*it)[size_t(i)].get<float>();
    return m;
}

}  // namespace

const SpriteInfo* Sprites::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    State& s = st();
    std::string key(name);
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
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            loaded = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        if (!loaded) Log::Error("Sprite \"" + key + "\": " + path + " could not be decoded (" + SDL_GetError() + "); drawing a placeholder");
    } else {
        Log::Error("Sprite \"" + key + "\" not found (no " + key + ".png below the assets folder); drawing a placeholder");
    }
    Meta meta = ReadMeta(key);
    if (auto o = s.overrides.find(key); o != s.overrides.end()) meta = o->second;
    ApplyMeta(*info, meta);
    if (loaded) {
        info->width = loaded->w;
        info->height = loaded->h;
        info->texture = uint32_t(s.surfaces.size());
        s.surfaces.emplace_back(loaded);
    } else {
        info->missing = true;
        info->width = info->height = int(info->pixelsPerUnit);  // one unit square
        info->texture = 0;
    }
    const SpriteInfo* out = info.get();
    s.sprites.emplace(std::move(key), std::move(info));
    return out;
}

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
        if (info.missing) info.width = info.height = int(info.pixelsPerUnit);
    }
}

const SpriteInfo* Sprites::FromPixels(std::string_view name, int w, int h, const uint8_t* rgba) {
    State& s = st();
    EnsurePlaceholder(s);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return Get(name);
    for (int y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(surf->pixels) + y * surf->pitch, rgba + size_t(y) * w * 4, size_t(w) * 4);
    std::string key(name);
    auto info = std::make_unique<SpriteInfo>();
    info->name = key;
    info->width = w;
    info->height = h;
    info->texture = uint32_t(s.surfaces.size());
    s.surfaces.emplace_back(surf);
    Meta meta;
    if (auto o = s.overrides.find(key); o != s.overrides.end()) meta = o->second;
    ApplyMeta(*info, meta);
    const SpriteInfo* out = info.get();
    s.sprites[key] = std::move(info);
    ++s.generation;  // a name may have been replaced
    return out;
}

SDL_Surface* Sprites::Surface(uint32_t texture) {
    State& s = st();
    EnsurePlaceholder(s);
    return texture < s.surfaces.size() ? s.surfaces[texture].get() : s.surfaces[0].get();
}

uint32_t Sprites::textureCount() { return uint32_t(st().surfaces.size()); }

void Sprites::Clear() {
    State& s = st();
    s.sprites.clear();
    s.overrides.clear();
    s.surfaces.clear();
    ++s.generation;
}

uint64_t Sprites::generation() { return st().generation; }

const SpriteInfo* SpriteLookup::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (!info_ || gen_ != Sprites::generation() || name_ != name) {
        info_ = Sprites::Get(name);
        name_ = name;
        gen_ = Sprites::generation();
    }
    return info_;
}

}  // namespace eng
