#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kPageSize = 1024;
constexpr size_t kMaxPages = 4;
constexpr int kMaxPixelSize = 1024;
constexpr int kBoxFont = 3;  // placeholder boxes for what no font draws

struct FontHandle {
    TTF_Font* font = nullptr;
    int ascent = 0, lineSkip = 0, height = 0;
};

struct GlyphEntry {
    float advance = 0;
    bool measured = false;
    bool bboxKnown = false;
    bool empty = false;
    int offX = 0, offY = 0, w = 0, h = 0;  // trimmed pixels inside the glyph cell (cell top = line top)
    int page = -1, ax = 0, ay = 0;         // atlas place, -1 while not rasterised
};

struct Shelf {
    int y, h, x;
};
struct Page {
    SDL_Surface* surface = nullptr;
    std::vector<Shelf> shelves;
    int nextY = 0;
    uint64_t version = 1;
};

struct CacheEntry {
    std::shared_ptr<const TextLayout> layout;
    std::list<std::string>::iterator lru;
};

struct State {
    std::string files[2] = {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    bool ttfInit = false;
    bool reported[2] = {false, false};
    bool fileMissing[2] = {false, false};
    std::unordered_map<uint32_t, FontHandle> fonts;  // (font << 16) | pixel size
    TTF_Font* probe[2] = {nullptr, nullptr};         // coverage tests
    std::unordered_map<uint64_t, GlyphEntry> glyphs;
    std::vector<Page> pages;
    bool full = false;
    uint64_t generation = 1;
    std::unordered_map<std::string, CacheEntry> cache;
    std::list<std::string> lru;  // front: most recent
    std::vector<RichRun> runs;   // scratch
};
State& st() {
    // Never destroyed: the fonts and atlas pages it holds stay reachable (not leaked) until the process
    // ends, and no destructor runs after SDL_ttf may have shut down.
    static State* s = new State;
    return *s;
}

uint64_t GlyphKey(int font, int px, uint32_t cp) { return (uint64_t(font) << 40) | (uint64_t(px) << 24) | cp; }
int KeyFont(uint64_t k) { return int(k >> 40); }
int KeyPx(uint64_t k) { return int((k >> 24) & 0xFFFF); }
uint32_t KeyCp(uint64_t k) { return uint32_t(k & 0xFFFFFF); }

bool InitTtf(State& s) {
    if (!s.ttfInit) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + "; text is drawn as boxes");
            return false;
        }
        s.ttfInit = true;
    }
    return true;
}

TTF_Font* Probe(State& s, int font) {
    if (font < 0 || font > 1 || s.fileMissing[font]) return nullptr;
    if (!s.probe[font]) {
        if (!InitTtf(s)) return nullptr;
        s.probe[font] = TTF_OpenFontIndex(s.files[font].c_str(), 32, 0);
        if (!s.probe[font]) {
            s.fileMissing[font] = true;
            if (!s.reported[font]) {
                s.reported[font] = true;
                Log::Error("Font " + s.files[font] + " cannot be opened (" + TTF_GetError() + ")" +
                           (font == 0 ? "; install fonts-wqy-zenhei" : "; install fonts-dejavu-core"));
            }
        }
    }
    return s.probe[font];
}

const FontHandle* Handle(State& s, int font, int px) {
    if (font > 1) return nullptr;
    uint32_t key = (uint32_t(font) << 16) | uint32_t(px);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second.font ? &it->second : nullptr;
    FontHandle h;
    if (Probe(s, font)) {
        h.font = TTF_OpenFontIndex(s.files[font].c_str(), px, 0);
        if (h.font) {
            h.ascent = TTF_FontAscent(h.font);
            h.lineSkip = TTF_FontLineSkip(h.font);
            h.height = TTF_FontHeight(h.font);
        }
    }
    auto& slot = s.fonts[key] = h;
    return slot.font ? &slot : nullptr;
}

int CoverageOf(State& s, uint32_t cp) {
    for (int f = 0; f < 2; ++f)
        if (TTF_Font* p = Probe(s, f))
            if (TTF_GlyphIsProvided32(p, cp)) return f;
    return -1;
}

// Metrics of the placeholder box, in a cell of a font-less line.
void BoxMetrics(int px, GlyphEntry& e) {
    e.advance = std::max(1.0f, std::round(px * 0.6f));
    e.offX = int(px * 0.08f);
    e.offY = int(px * 0.2f);
    e.w = std::max(1, int(px * 0.45f));
    e.h = std::max(1, int(px * 0.7f));
    e.bboxKnown = true;
    e.measured = true;
}

GlyphEntry& Measure(State& s, uint64_t key) {
    GlyphEntry& e = s.glyphs[key];
    if (e.measured) return e;
    int font = KeyFont(key), px = KeyPx(key);
    uint32_t cp = KeyCp(key);
    if (font == kBoxFont) {
        BoxMetrics(px, e);
        return e;
    }
    const FontHandle* h = Handle(s, font, px);
    int minx, maxx, miny, maxy, adv = 0;
    if (h && TTF_GlyphMetrics32(h->font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) e.advance = float(adv);
    else BoxMetrics(px, e);
    e.measured = true;
    return e;
}

void NewPage(State& s) {
    Page p;
    p.surface = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (p.surface) SDL_FillRect(p.surface, nullptr, 0);
    if (s.pages.empty() && p.surface) {
        // A white square for placeholder boxes.
        SDL_Rect r{0, 0, 4, 4};
        SDL_FillRect(p.surface, &r, SDL_MapRGBA(p.surface->format, 255, 255, 255, 255));
        p.shelves.push_back({0, 4, 5});
        p.nextY = 5;
    }
    s.pages.push_back(std::move(p));
}

bool Allocate(State& s, int w, int h, int& page, int& x, int& y) {
    if (s.pages.empty()) NewPage(s);
    for (size_t pi = 0; pi < s.pages.size(); ++pi) {
        Page& p = s.pages[pi];
        for (Shelf& sh : p.shelves)
            if (h <= sh.h && h * 4 >= sh.h * 3 && sh.x + w <= kPageSize) {
                page = int(pi);
                x = sh.x;
                y = sh.y;
                sh.x += w + 1;
                return true;
            }
        if (p.nextY + h <= kPageSize && w <= kPageSize) {
            p.shelves.push_back({p.nextY, h, w + 1});
            page = int(pi);
            x = 0;
            y = p.nextY;
            p.nextY += h + 1;
            return true;
        }
    }
    if (w > kPageSize || h > kPageSize) return false;
    // Past the budget the frame still gets its glyphs; the atlas is emptied before the next frame.
    if (s.pages.size() >= kMaxPages) s.full = true;
    NewPage(s);
    return Allocate(s, w, h, page, x, y);
}

// Rasterises a glyph into the atlas (and learns its trimmed box).
void Raster(State& s, uint64_t key, GlyphEntry& e) {
    if (e.page >= 0 || (e.bboxKnown && e.empty)) return;
    int font = KeyFont(key), px = KeyPx(key);
    if (font == kBoxFont) {
        if (s.pages.empty()) NewPage(s);
        e.page = 0;
        e.ax = 0;
        e.ay = 0;
        return;
    }
    const FontHandle* h = Handle(s, font, px);
    SDL_Surface* g = h ? TTF_RenderGlyph32_Blended(h->font, KeyCp(key), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* rgba = g ? SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (g) SDL_FreeSurface(g);
    if (!rgba) {
        e.bboxKnown = true;
        e.empty = true;
        return;
    }
    // Trim to the pixels that show.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    e.bboxKnown = true;
    if (x1 < 0) {
        e.empty = true;
        SDL_FreeSurface(rgba);
        return;
    }
    e.offX = x0;
    e.offY = y0;
    e.w = x1 - x0 + 1;
    e.h = y1 - y0 + 1;
    int page, ax, ay;
    if (Allocate(s, e.w, e.h, page, ax, ay)) {
        Page& p = s.pages[size_t(page)];
        for (int y = 0; y < e.h; ++y)
            std::memcpy(static_cast<uint8_t*>(p.surface->pixels) + (ay + y) * p.surface->pitch + ax * 4,
                        static_cast<const uint8_t*>(rgba->pixels) + (y0 + y) * rgba->pitch + x0 * 4, size_t(e.w) * 4);
        ++p.version;
        e.page = page;
        e.ax = ax;
        e.ay = ay;
    }
    SDL_FreeSurface(rgba);
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
bool IsWide(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}
// Closing punctuation that must not start a line.
bool NoBreakBefore(uint32_t cp) {
    switch (cp) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B: case 0x300D:
        case 0x300F: case 0xFF09: case 0x201D: case 0x2019: case ',': case '.': case '!': case '?': case ':': case ';': case ')':
            return true;
        default:
            return false;
    }
}

size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    if (n == 1) {
        cp = c;
        return 1;
    }
    cp = c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) {
        unsigned char cc = b(i + size_t(k));
        if ((cc >> 6) != 2) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return size_t(n);
}

struct Item {
    uint32_t cp;
    uint64_t key;
    float adv;
    int font, px;
    const RichRun* run;
};

struct LineSpan {
    size_t begin, end;
    float width;
};

void BuildItems(State& s, const std::vector<RichRun>& runs, int fontSize, float scale, std::vector<Item>& items, int& missing) {
    items.clear();
    missing = 0;
    for (const RichRun& r : runs) {
        int units = r.size > 0 ? r.size : fontSize;
        int px = std::clamp(int(std::lround(units * scale)), 1, kMaxPixelSize);
        for (size_t i = 0; i < r.text.size();) {
            uint32_t cp;
            i += DecodeUtf8(r.text, i, cp);
            if (cp == '\r') continue;
            Item it{cp, 0, 0, 0, px, &r};
            if (cp == '\n') {
                items.push_back(it);
                continue;
            }
            int f = CoverageOf(s, cp);
            if (f < 0) {
                if (!IsSpace(cp)) ++missing;
                f = kBoxFont;
            }
            it.font = f;
            it.key = GlyphKey(f, px, cp);
            it.adv = Measure(s, it.key).advance;
            if (!items.empty() && items.back().font == f && items.back().px == px && f != kBoxFont) {
                if (const FontHandle* h = Handle(s, f, px))
                    it.adv += float(TTF_GetFontKerningSizeGlyphs32(h->font, items.back().cp, cp));
            }
            items.push_back(it);
        }
    }
}

void BreakLines(const std::vector<Item>& items, const TextSettings& st, std::vector<LineSpan>& lines) {
    lines.clear();
    bool wrap = st.wrap && st.boxWidth > 0;
    size_t start = 0;
    float x = 0;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0, trimmed = 0;
        for (size_t k = b; k < e; ++k) {
            w += items[k].adv;
            if (!IsSpace(items[k].cp)) trimmed = w;
        }
        return trimmed;
    };
    auto canBreakAfter = [&](size_t k) {
        if (k + 1 >= items.size()) return true;
        uint32_t a = items[k].cp, b = items[k + 1].cp;
        if (NoBreakBefore(b)) return false;
        return IsSpace(a) || IsWide(a) || IsWide(b);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            lines.push_back({start, i, widthOf(start, i)});
            start = i + 1;
            x = 0;
            continue;
        }
        if (wrap && i > start && !IsSpace(it.cp) && x + it.adv > st.boxWidth + 0.01f) {
            size_t br = i;  // break before i unless an earlier opportunity exists
            for (size_t k = i; k-- > start;)
                if (canBreakAfter(k)) {
                    br = k + 1;
                    break;
                }
            lines.push_back({start, br, widthOf(start, br)});
            start = br;
            while (start < i && IsSpace(items[start].cp)) ++start;
            x = 0;
            for (size_t k = start; k < i; ++k) x += items[k].adv;
        }
        x += it.adv;
    }
    lines.push_back({start, items.size(), widthOf(start, items.size())});
}

void LayoutAt(State& s, int fontSize, const TextSettings& st, TextLayout& out, bool place) {
    static thread_local std::vector<Item> items;
    static thread_local std::vector<LineSpan> lines;
    BuildItems(s, s.runs, fontSize, st.scale, items, out.missingGlyphs);
    BreakLines(items, st, lines);
    int basePx = std::clamp(int(std::lround(fontSize * st.scale)), 1, kMaxPixelSize);
    const FontHandle* baseFont = Handle(s, 0, basePx);
    if (!baseFont) baseFont = Handle(s, 1, basePx);
    float baseAscent = baseFont ? float(baseFont->ascent) : basePx * 0.8f;
    float baseSkip = baseFont ? float(baseFont->lineSkip) : basePx * 1.15f;

    struct LineMetrics {
        float ascent, skip;
    };
    static thread_local std::vector<LineMetrics> lm;
    lm.assign(lines.size(), {0, 0});
    float total = 0, maxW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        float asc = 0, skip = 0;
        for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
            const Item& it = items[k];
            const FontHandle* h = Handle(s, it.font, it.px);
            asc = std::max(asc, h ? float(h->ascent) : it.px * 0.8f);
            skip = std::max(skip, h ? float(h->lineSkip) : it.px * 1.15f);
        }
        if (skip == 0) {
            asc = baseAscent;
            skip = baseSkip;
        }
        lm[li] = {asc, skip};
        float h = skip * st.lineSpacing;
        if (st.truncate && st.boxHeight > 0 && total + skip > st.boxHeight + 0.5f) {
            lines.resize(li);
            lm.resize(li);
            break;
        }
        total += h;
        maxW = std::max(maxW, lines[li].width);
    }
    if (!lines.empty()) total -= lm.back().skip * (st.lineSpacing - 1);  // no spacing after the last line
    out.width = maxW;
    out.height = std::max(0.0f, total);
    out.lineCount = int(lines.size());
    out.fontSize = fontSize;
    out.glyphs.clear();
    if (!place) return;
    int a = int(st.anchor);
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    float top = (st.boxHeight - out.height) * fy;
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = (st.boxWidth - lines[li].width) * fx;
        for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
            const Item& it = items[k];
            GlyphEntry& e = s.glyphs[it.key];
            Raster(s, it.key, e);
            if (!e.empty && e.bboxKnown) {
                const FontHandle* h = Handle(s, it.font, it.px);
                float asc = h ? float(h->ascent) : it.px * 0.8f;
                float gx = x + float(e.offX), gy = top + (lm[li].ascent - asc) + float(e.offY);
                const RichRun& r = *it.run;
                out.glyphs.push_back({gx, gy, float(e.w), float(e.h), it.key, r.color, r.hasColor});
            }
            x += it.adv;
        }
        top += lm[li].skip * st.lineSpacing;
    }
}

void AppendRaw(std::string& k, const void* p, size_t n) { k.append(static_cast<const char*>(p), n); }

}  // namespace

std::shared_ptr<const TextLayout> Fonts::Layout(std::string_view text, const TextSettings& set) {
    State& s = st();
    std::string key(text);
    key += '\x1f';
    AppendRaw(key, &set.fontSize, sizeof set.fontSize);
    AppendRaw(key, &set.scale, sizeof set.scale);
    AppendRaw(key, &set.lineSpacing, sizeof set.lineSpacing);
    AppendRaw(key, &set.boxWidth, sizeof set.boxWidth);
    AppendRaw(key, &set.boxHeight, sizeof set.boxHeight);
    AppendRaw(key, &set.minSize, sizeof set.minSize);
    AppendRaw(key, &set.maxSize, sizeof set.maxSize);
    char flags[5] = {char(set.anchor), char(set.richText), char(set.wrap), char(set.truncate), char(set.bestFit)};
    AppendRaw(key, flags, sizeof flags);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        s.lru.splice(s.lru.begin(), s.lru, it->second.lru);
        return it->second.layout;
    }
    if (set.richText) {
        ParseRichText(text, s.runs);
    } else {
        s.runs.clear();
        s.runs.push_back({std::string(text), {}, false, 0});
    }
    auto L = std::make_shared<TextLayout>();
    int size = std::max(1, set.fontSize);
    if (set.bestFit && set.boxWidth > 0 && set.boxHeight > 0) {
        // The largest size in [minSize, maxSize] whose text fits the box.
        int lo = std::max(1, std::min(set.minSize, set.maxSize)), hi = std::max(lo, set.maxSize);
        TextSettings probe = set;
        probe.truncate = false;
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayout t;
            LayoutAt(s, mid, probe, t, false);
            bool fits = t.height <= set.boxHeight + 0.5f && (set.wrap || t.width <= set.boxWidth + 0.5f);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    LayoutAt(s, size, set, *L, true);
    s.lru.push_front(key);
    s.cache.emplace(std::move(key), CacheEntry{L, s.lru.begin()});
    while (s.cache.size() > kLayoutCacheLimit) {
        s.cache.erase(s.lru.back());
        s.lru.pop_back();
    }
    return L;
}

int Fonts::Coverage(uint32_t cp) { return CoverageOf(st(), cp); }

bool Fonts::GlyphQuad(uint64_t glyph, uint32_t& page, QuadUV& uv) {
    State& s = st();
    auto it = s.glyphs.find(glyph);
    if (it == s.glyphs.end()) return false;
    GlyphEntry& e = it->second;
    if (e.page < 0) Raster(s, glyph, e);
    if (e.page < 0 || e.empty) return false;
    page = uint32_t(e.page);
    const float inv = 1.0f / kPageSize;
    if (KeyFont(glyph) == kBoxFont) {
        uv = {0.5f * inv, 0.5f * inv, 3.5f * inv, 3.5f * inv};
    } else {
        uv = {e.ax * inv, e.ay * inv, (e.ax + e.w) * inv, (e.ay + e.h) * inv};
    }
    return true;
}

SDL_Surface* Fonts::PageSurface(uint32_t page) {
    State& s = st();
    return page < s.pages.size() ? s.pages[page].surface : nullptr;
}

uint64_t Fonts::PageVersion(uint32_t page) {
    State& s = st();
    return page < s.pages.size() ? s.pages[page].version : 0;
}

uint64_t Fonts::atlasGeneration() { return st().generation; }

static void ResetAtlas(State& s) {
    for (Page& p : s.pages)
        if (p.surface) SDL_FreeSurface(p.surface);
    s.pages.clear();
    for (auto& [k, e] : s.glyphs) e.page = -1;
    s.full = false;
    ++s.generation;
}

void Fonts::BeginFrame() {
    State& s = st();
    if (s.full) ResetAtlas(s);
}

size_t Fonts::layoutCacheSize() { return st().cache.size(); }

void Fonts::ClearCaches() {
    State& s = st();
    s.cache.clear();
    s.lru.clear();
    ResetAtlas(s);
}

void Fonts::SetFontFiles(std::string primary, std::string fallback) {
    State& s = st();
    ClearCaches();
    for (auto& [k, h] : s.fonts)
        if (h.font) TTF_CloseFont(h.font);
    s.fonts.clear();
    for (int f = 0; f < 2; ++f) {
        if (s.probe[f]) TTF_CloseFont(s.probe[f]);
        s.probe[f] = nullptr;
        s.fileMissing[f] = false;
        s.reported[f] = false;
    }
    s.glyphs.clear();
    s.files[0] = std::move(primary);
    s.files[1] = std::move(fallback);
}

}  // namespace eng
