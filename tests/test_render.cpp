// Renderer: camera conversions, draw order, tint and flip in a software frame, missing sprites,
// screenshots, rich text, glyph coverage, tile maps and animator state machines.
#include <gtest/gtest.h>

#include <functional>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

struct Pixel {
    uint8_t r, g, b, a;
};

// Draws the current world into a w×h software frame and returns its pixels.
struct Frame {
    int w = 0, h = 0;
    std::vector<Pixel> px;
    int drawCalls = 0;
    Pixel at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Frame Render(int w, int h) {
    Frame f;
    f.w = w;
    f.h = h;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        RenderDevice dev(r);
        Renderer::DrawFrame(dev);
        f.drawCalls = dev.drawCalls();
    }
    SDL_RenderPresent(r);
    f.px.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(&f.px[size_t(y) * size_t(w)], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(w) * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return f;
}

bool Near(Pixel p, int r, int g, int b, int tol = 3) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

// A 2×2 sprite: left column white, right column black; 2 px per unit so it is one unit wide.
const SpriteInfo* TwoColumnSprite(const char* name) {
    const uint8_t px[] = {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta(name, 2, {0.5f, 0.5f}, border);
    return Sprites::FromPixels(name, 2, 2, px);
}

const SpriteInfo* SolidSprite(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t px[] = {r, g, b, 255};
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta(name, 1, {0.5f, 0.5f}, border);
    return Sprites::FromPixels(name, 1, 1, px);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Log::ResetCounts();
    }
    // A camera at the origin seeing one unit of height.
    Camera* MakeCamera(float size = 0.5f) {
        auto* c = W().CreateObject("Main Camera")->AddComponent<Camera>();
        c->orthographicSize = size;
        c->backgroundColor = Color::Black();
        c->transform()->SetPosition({0, 0, -10});
        return c;
    }
    SpriteRenderer* MakeSprite(const std::string& sprite, Vec3 pos = {}) {
        auto* s = W().CreateObject("S")->AddComponent<SpriteRenderer>();
        s->sprite = sprite;
        s->transform()->SetPosition(pos);
        return s;
    }
    World w;
};

TEST_F(RenderTest, ScreenWorldRoundTripWithSizeAndRotation) {
    Camera* cam = MakeCamera(5);
    struct Case {
        float size, rot;
        Vec3 camPos, screen;
    } cases[] = {
        {5, 0, {0, 0, -10}, {960, 540, 10}},
        {5, 0, {3, -2, -10}, {0, 0, 10}},
        {2.5f, 90, {1, 1, -10}, {1919, 3, 0}},
        {8, 180, {-4, 7, -10}, {100, 900, 10}},
        {5, 33, {0, 0, -10}, {1500, 200, 4}},
    };
    for (const Case& c : cases) {
        cam->orthographicSize = c.size;
        cam->transform()->SetPosition(c.camPos);
        cam->transform()->SetEulerAngles({0, 0, c.rot});
        Vec3 world = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.z, c.camPos.z + c.screen.z, 1e-4f);
        Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 0.01f) << c.rot;
        EXPECT_NEAR(back.y, c.screen.y, 0.01f) << c.rot;
        EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
    }
    // Known points: the screen centre is the camera; the top edge is `size` above it; upside down the
    // right edge of the screen looks left.
    cam->orthographicSize = 5;
    cam->transform()->SetPosition({2, 3, -10});
    cam->transform()->SetEulerAngles({0, 0, 0});
    Vec3 c = cam->ScreenToWorldPoint({960, 540, 10});
    EXPECT_NEAR(c.x, 2, 1e-4f);
    EXPECT_NEAR(c.y, 3, 1e-4f);
    EXPECT_NEAR(cam->ScreenToWorldPoint({960, 0, 0}).y, 8, 1e-4f);
    EXPECT_NEAR(cam->ScreenToWorldPoint({1920, 540, 0}).x, 2 + 5 * 16.0f / 9.0f, 1e-3f);
    cam->transform()->SetEulerAngles({0, 0, 180});
    EXPECT_NEAR(cam->ScreenToWorldPoint({1920, 540, 0}).x, 2 - 5 * 16.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(cam->ScreenToWorldPoint({960, 0, 0}).y, -2, 1e-3f);
    // Pointer angle around an object on screen: right is 0, up is 90.
    cam->transform()->SetEulerAngles({0, 0, 0});
    EXPECT_NEAR(cam->ScreenAngleAround({2, 3, 0}, {1000, 540}), 0, 1e-3f);
    EXPECT_NEAR(cam->ScreenAngleAround({2, 3, 0}, {960, 500}), 90, 1e-3f);
    EXPECT_NEAR(cam->ScreenAngleAround({2, 3, 0}, {900, 540}), 180, 1e-3f);
    EXPECT_EQ(Camera::main(), cam);
    // Stage input converts through the main camera.
    Vec3 viaStage = ScreenToWorldPoint({100, 200, 10});
    Vec3 direct = cam->ScreenToWorldPoint({100, 200, 10});
    EXPECT_NEAR(viaStage.x, direct.x, 1e-4f);
    EXPECT_NEAR(viaStage.y, direct.y, 1e-4f);
    EXPECT_NEAR(WorldToScreenPoint({2, 3, 0}).x, 960, 1e-3f);
}

TEST_F(RenderTest, SortingLayerOrderAndGroups) {
    MakeCamera();
    SolidSprite("t/red", 255, 0, 0);
    SolidSprite("t/blue", 0, 0, 255);
    SpriteRenderer* red = MakeSprite("t/red");
    SpriteRenderer* blue = MakeSprite("t/blue");
    struct Case {
        const char* redLayer;
        int redOrder;
        const char* blueLayer;
        int blueOrder;
        bool redOnTop;
    } cases[] = {
        {"Default", 1, "Default", 0, true},
        {"Default", 0, "Default", 1, false},
        {"Foreground", -5, "Default", 10, true},
        {"Background", 10, "Default", -10, false},
    };
    for (const Case& c : cases) {
        red->sortingLayerName = c.redLayer;
        red->sortingOrder = c.redOrder;
        blue->sortingLayerName = c.blueLayer;
        blue->sortingOrder = c.blueOrder;
        Frame f = Render(16, 16);
        Pixel p = f.at(8, 8);
        if (c.redOnTop) EXPECT_TRUE(Near(p, 255, 0, 0)) << c.redLayer << c.redOrder;
        else EXPECT_TRUE(Near(p, 0, 0, 255)) << c.blueLayer << c.blueOrder;
    }
    // A sorting group sorts its subtree as one item: the child's own high order does not lift it
    // over a sprite in front of the group.
    red->sortingLayerName = blue->sortingLayerName = "Default";
    GameObject* group = W().CreateObject("Group");
    group->AddComponent<SortingGroup>()->sortingOrder = 0;
    blue->transform()->SetParent(group->transform());
    blue->sortingOrder = 100;
    red->sortingOrder = 1;
    EXPECT_TRUE(Near(Render(16, 16).at(8, 8), 255, 0, 0));
    group->GetComponent<SortingGroup>()->sortingOrder = 2;
    EXPECT_TRUE(Near(Render(16, 16).at(8, 8), 0, 0, 255));
    EXPECT_EQ(SortingLayers::Rank("NoSuchLayer"), SortingLayers::Rank("Default"));
}

TEST_F(RenderTest, TintAndFlipInASoftwareFrame) {
    MakeCamera();
    TwoColumnSprite("t/columns");
    SpriteRenderer* s = MakeSprite("t/columns");
    struct Case {
        bool flipX;
        Color tint;
        int leftR, leftG, leftB, rightR, rightG, rightB;
    } cases[] = {
        {false, Color::White(), 255, 255, 255, 0, 0, 0},
        {true, Color::White(), 0, 0, 0, 255, 255, 255},
        {false, {0, 0, 1, 1}, 0, 0, 255, 0, 0, 0},
        {true, {1, 0.5f, 0, 1}, 0, 0, 0, 255, 128, 0},
        {false, {1, 1, 1, 0.5f}, 128, 128, 128, 0, 0, 0},  // half transparent over black
        {false, {1, 1, 1, 1.7f}, 255, 255, 255, 0, 0, 0},  // alpha above 1 is clamped
    };
    for (const Case& c : cases) {
        s->flipX = c.flipX;
        s->color = c.tint;
        Frame f = Render(64, 64);
        EXPECT_TRUE(Near(f.at(16, 32), c.leftR, c.leftG, c.leftB)) << c.flipX << " left";
        EXPECT_TRUE(Near(f.at(48, 32), c.rightR, c.rightG, c.rightB)) << c.flipX << " right";
    }
    // Disabled renderers and inactive objects draw nothing; a rotated sprite turns with its object.
    s->color = Color::White();
    s->flipX = false;
    s->transform()->SetEulerAngles({0, 0, 180});
    EXPECT_TRUE(Near(Render(64, 64).at(48, 32), 255, 255, 255));
    s->SetEnabled(false);
    EXPECT_TRUE(Near(Render(64, 64).at(48, 32), 0, 0, 0));
    s->SetEnabled(true);
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(Render(64, 64).at(48, 32), 0, 0, 0));
}

// A frame equal to the one sent last is not drawn again and the output keeps its picture; any change
// on screen (a move, a tint, a clear colour, a new size of the output) or an invalidation sends it.
TEST_F(RenderTest, UnchangedFramesAreNotSentAgain) {
    Camera* cam = MakeCamera(1);
    SolidSprite("test_skip_red", 255, 0, 0);
    SpriteRenderer* s = MakeSprite("test_skip_red");
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    auto centre = [&] { return static_cast<const uint8_t*>(surf->pixels) + 20 * surf->pitch + 20 * 4; };
    {
        RenderDevice dev(r);
        EXPECT_TRUE(Renderer::DrawFrame(dev));
        const int calls = dev.drawCalls();
        EXPECT_EQ(centre()[0], 255);
        EXPECT_FALSE(Renderer::DrawFrame(dev));
        EXPECT_EQ(dev.drawCalls(), calls);  // the stats still describe the frame on screen
        EXPECT_EQ(centre()[0], 255);
        struct Change {
            const char* what;
            std::function<void()> apply;
        } changes[] = {
            {"move", [&] { s->transform()->SetPosition({0.3f, 0, 0}); }},
            {"tint", [&] { s->color = {0, 1, 0, 1}; }},
            {"clear colour", [&] { cam->backgroundColor = Color::White(); }},
            {"hidden", [&] { s->SetEnabled(false); }},
            {"invalidated", [&] { dev.Invalidate(); }},
        };
        for (const Change& c : changes) {
            c.apply();
            EXPECT_TRUE(Renderer::DrawFrame(dev)) << c.what;
            EXPECT_FALSE(Renderer::DrawFrame(dev)) << c.what;
        }
        EXPECT_EQ(centre()[0], 255);  // white background, the sprite hidden
        EXPECT_EQ(centre()[1], 255);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// Only sprites opaque in every pixel, at full alpha, are drawn without blending: a transparent pixel
// and a translucent tint still show the background.
TEST_F(RenderTest, OpaqueSpritesReplaceAndOthersBlend) {
    Camera* cam = MakeCamera(1);
    cam->backgroundColor = Color::White();
    const uint8_t halfClear[] = {255, 0, 0, 255, 255, 0, 0, 0};
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta("test_opaque_half", 1, {0.5f, 0.5f}, border);
    Sprites::FromPixels("test_opaque_half", 2, 1, halfClear);
    SolidSprite("test_opaque_solid", 255, 0, 0);
    SpriteRenderer* half = MakeSprite("test_opaque_half", {0, 0.5f, 0});   // 2 x 1 units, upper half
    SpriteRenderer* solid = MakeSprite("test_opaque_solid", {-0.5f, -0.5f, 0});
    SpriteRenderer* faded = MakeSprite("test_opaque_solid", {0.5f, -0.5f, 0});
    faded->color = {1, 1, 1, 0.5f};
    (void)half;
    (void)solid;
    Frame f = Render(40, 40);
    EXPECT_TRUE(Near(f.at(10, 10), 255, 0, 0));      // opaque half of the first sprite
    EXPECT_TRUE(Near(f.at(30, 10), 255, 255, 255));  // its clear half shows the background
    EXPECT_TRUE(Near(f.at(10, 30), 255, 0, 0));      // the solid sprite
    EXPECT_TRUE(Near(f.at(30, 30), 255, 128, 128, 4)) << int(f.at(30, 30).g);  // faded: blended
}

TEST_F(RenderTest, BatchesSpritesOfOneTextureIntoOneCall) {
    MakeCamera(5);
    SolidSprite("t/a", 255, 0, 0);
    SolidSprite("t/b", 0, 255, 0);
    for (int i = 0; i < 40; ++i) MakeSprite(i % 2 ? "t/a" : "t/b", {float(i % 8) - 4, float(i / 8) - 2, 0});
    Frame f = Render(64, 64);
    EXPECT_EQ(f.drawCalls, 2);
    EXPECT_EQ(Renderer::lastStats().worldQuads, 40);
}

TEST_F(RenderTest, MissingSpriteLogsOnceAndDrawsAPlaceholder) {
    testsupport::TempDir dir;
    Resources::SetRoot(dir.path());
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    MakeCamera();
    MakeSprite("Art/none/ghost");
    MakeSprite("Art/none/ghost");
    Frame f1 = Render(64, 64);
    Frame f2 = Render(64, 64);
    Log::SetSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Art/none/ghost"), std::string::npos);
    const SpriteInfo* info = Sprites::Get("Art/none/ghost");
    EXPECT_TRUE(info->missing);
    EXPECT_EQ(info->sizeInUnits().x, 1);
    Pixel p = f2.at(4, 4);
    EXPECT_TRUE(Near(p, 255, 0, 255) || Near(p, 40, 0, 40)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
}

TEST_F(RenderTest, HeadlessScreenshotHasTheScreenSize) {
    testsupport::TempDir dir;
    std::string file = dir.File("shot.png");
    auto r = testsupport::RunTarvo({"--headless", "--frames", "2", "--screen", "320x200", "--data-dir", dir.path(), "--screenshot", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 200);
    SDL_FreeSurface(s);
    auto bad = testsupport::RunTarvo({"--headless", "--frames", "1", "--data-dir", dir.path(), "--screenshot", dir.File("no/such/dir/x.png")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("screenshot"), std::string::npos);
}

TEST(RichText, ParsesTagsNestingAndLeavesBadTagsAsText) {
    struct Expect {
        std::string text;
        bool hasColor;
        Color color;
        int size;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        std::string in;
        std::vector<Expect> out;
    } cases[] = {
        {"plain", {{"plain", false, {}, 0}}},
        {"a<color=#FF0000>b</color>c", {{"a", false, {}, 0}, {"b", true, red, 0}, {"c", false, {}, 0}}},
        {"<color=#00FF00>x<size=50>y</size></color>", {{"x", true, green, 0}, {"y", true, green, 50}}},
        {"<size=20><color=blue>z</color></size>", {{"z", true, blue, 20}}},
        {"<color=#FF0000>o<color=#0000FF>i</color>o</color>", {{"o", true, red, 0}, {"i", true, blue, 0}, {"o", true, red, 0}}},
        {"<color=#FF000080>h</color>", {{"h", true, {1, 0, 0, 128 / 255.0f}, 0}}},
        {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", false, {}, 0}}},
        {"<colour=#FF0000>x", {{"<colour=#FF0000>x", false, {}, 0}}},
        {"a</color>b", {{"a</color>b", false, {}, 0}}},
        {"<size=abc>t", {{"<size=abc>t", false, {}, 0}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", false, {}, 0}}},
        {"<color=#FF0000>open", {{"open", true, red, 0}}},
        {"<b>bold</b> <i>it</i>", {{"bold it", false, {}, 0}}},
        {"line1\nline2", {{"line1\nline2", false, {}, 0}}},
        {"<<color=red>r</color>", {{"<", false, {}, 0}, {"r", true, red, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<RichRun> runs;
        ParseRichText(c.in, runs);
        ASSERT_EQ(runs.size(), c.out.size()) << c.in;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.out[i].text) << c.in;
            EXPECT_EQ(runs[i].hasColor, c.out[i].hasColor) << c.in;
            if (c.out[i].hasColor) {
                EXPECT_TRUE(runs[i].color.Approximately(c.out[i].color)) << c.in;
            }
            EXPECT_EQ(runs[i].size, c.out[i].size) << c.in;
        }
    }
    Color y;
    ASSERT_TRUE(RichColorByName("Yellow", y));
    EXPECT_TRUE(y.Approximately({1, 1, 0, 1}));
    EXPECT_TRUE(RichColorByName("grey", y));
    EXPECT_FALSE(RichColorByName("ultraviolet", y));
}

TEST(Glyphs, FontsCoverEveryLanguageOfTheGame) {
    const std::string sample = "简体中文 繁體中文 日本語 한국어 ¿Añadir? ñáéíóú";
    TextSettings s;
    s.fontSize = 40;
    auto L = Fonts::Layout(sample, s);
    EXPECT_EQ(L->missingGlyphs, 0);
    // Every visible character is drawn by a font, the CJK and Hangul ones by the primary font.
    for (uint32_t cp : {0x7B80u, 0x9AD4u, 0x65E5u, 0x8A9Eu, 0xD55Cu, 0xAD6Du, 0xC5B4u, 0xBFu, 0xF1u, 0xE1u, 0xFAu})
        EXPECT_EQ(Fonts::Coverage(cp), 0) << std::hex << cp;
    int visible = 0;
    for (char ch : sample) visible += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ch != ' ';
    EXPECT_EQ(int(L->glyphs.size()), visible);
    // A private-use code point no font has is counted and drawn as a box.
    auto missing = Fonts::Layout("a\xEE\x80\x80", s);
    EXPECT_EQ(missing->missingGlyphs, 1);
    EXPECT_EQ(missing->glyphs.size(), 2u);
}

TEST(Glyphs, LayoutIsCachedWrapsAndBreaksLines) {
    TextSettings s;
    s.fontSize = 30;
    auto a = Fonts::Layout("cache me", s);
    auto b = Fonts::Layout("cache me", s);
    EXPECT_EQ(a.get(), b.get());
    s.wrap = true;
    s.boxWidth = 200;
    auto latin = Fonts::Layout("one two three four five six seven", s);
    EXPECT_GT(latin->lineCount, 1);
    EXPECT_LE(latin->width, 200.5f);
    auto cjk = Fonts::Layout("这是一个很长的中文句子需要换行显示出来", s);
    EXPECT_GT(cjk->lineCount, 1);
    EXPECT_LE(cjk->width, 200.5f);
    s.wrap = false;
    auto two = Fonts::Layout("a\nb", s);
    EXPECT_EQ(two->lineCount, 2);
    // Best fit shrinks a long text into its box.
    s.wrap = true;
    s.boxWidth = 300;
    s.boxHeight = 40;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    auto fit = Fonts::Layout("a rather long label that must fit", s);
    EXPECT_LT(fit->fontSize, 30);
    EXPECT_LE(fit->height, 40.5f);
    EXPECT_LE(Fonts::layoutCacheSize(), Fonts::kLayoutCacheLimit);
}

TEST_F(RenderTest, TileMapParsesRowsAndMergesSolidRuns) {
    auto* map = W().CreateObject("Map")->AddComponent<TileMap>();
    map->rows = {"..##.", "#####", "#.#.."};
    map->legend = {"#=t/a"};
    map->Rebuild();
    EXPECT_EQ(map->width(), 5);
    EXPECT_EQ(map->height(), 3);
    EXPECT_EQ(map->GetTile(2, 2), "t/a");  // top row
    EXPECT_EQ(map->GetTile(0, 2), "");
    EXPECT_EQ(map->GetTile(1, 0), "");     // bottom row
    auto runs = map->SolidRuns();
    std::vector<std::tuple<int, int, int>> got;
    for (auto& r : runs) got.emplace_back(r.x, r.y, r.length);
    std::vector<std::tuple<int, int, int>> want{{0, 0, 1}, {2, 0, 1}, {0, 1, 5}, {2, 2, 2}};
    EXPECT_EQ(got, want);
    // One box collider per run; a point inside a solid cell hits it, an empty cell does not.
    EXPECT_EQ(map->BuildColliders(), 4);
    EXPECT_NE(Physics2D::OverlapPoint({2.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    // A tile map draws its tiles with its tint.
    MakeCamera(1.5f);
    SolidSprite("t/a", 255, 255, 255);
    map->transform()->SetPosition({-2.5f, -1.5f, 0});
    map->color = {0, 1, 0, 1};
    Frame f = Render(60, 60);
    EXPECT_TRUE(Near(f.at(30, 30), 0, 255, 0));  // the middle row is full
    EXPECT_TRUE(Near(f.at(2, 2), 0, 0, 0));      // the top-left cell is empty
}

// Neighbouring quads that share a fractional edge (tiles, the pieces of a sliced image) cover every
// pixel between them, upright and turned half round; a turned quad is drawn unsnapped.
TEST_F(RenderTest, QuadsSharingAnEdgeLeaveNoGap) {
    const int W = 64, H = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    auto row = [&](int y) {
        std::vector<Pixel> px(W);
        std::memcpy(px.data(), static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(W) * 4);
        return px;
    };
    const uint8_t white[] = {255, 255, 255, 255};
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta("t/white", 1, {0.5f, 0.5f}, border);
    const SpriteInfo* sp = Sprites::FromPixels("t/white", 1, 1, white);
    for (bool turned : {false, true})
        for (float step : {7.3f, 9.55f, 10.45f}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (turned ? " turned" : ""));
            {
                RenderDevice dev(r);
                dev.Begin(Color::Black());
                for (int i = 0; i < 5; ++i) {
                    float x0 = 2.2f + step * float(i), x1 = x0 + step;
                    Vec2 p[4] = {{x0, 1.3f}, {x1, 1.3f}, {x1, 6.6f}, {x0, 6.6f}};
                    if (turned) std::swap(p[0], p[2]), std::swap(p[1], p[3]);
                    dev.Quad({TexKey::Sprite, sp->texture}, p, {}, Color::White());
                }
                dev.End();
            }
            std::vector<Pixel> px = row(4);
            const int last = int(2.2f + step * 5) - 1;
            for (int x = 3; x < last; ++x) EXPECT_TRUE(Near(px[size_t(x)], 255, 255, 255)) << "pixel " << x;
        }
    // A quad at an angle keeps its exact corners: a thin diagonal sliver still shows.
    {
        RenderDevice dev(r);
        dev.Begin(Color::Black());
        Vec2 p[4] = {{10.0f, 1.0f}, {50.0f, 5.2f}, {50.0f, 6.6f}, {10.0f, 2.4f}};
        dev.Quad({TexKey::Sprite, sp->texture}, p, {}, Color::White());
        dev.End();
    }
    int lit = 0;
    for (const Pixel& p : row(4)) lit += p.r > 128;
    EXPECT_GT(lit, 5);
    EXPECT_LT(lit, 25);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, TextMeshDrawsInTheWorld) {
    MakeCamera(1);
    auto* t = W().CreateObject("Label")->AddComponent<TextMesh>();
    t->text = "HI";
    t->fontSize = 60;
    t->characterSize = 0.1f;  // 0.6 units tall at 32 px per unit
    t->anchor = TextAnchor::MiddleCenter;
    t->color = {1, 1, 0, 1};
    Frame f = Render(64, 64);
    int yellow = 0;
    for (auto& p : f.px) yellow += p.r > 128 && p.g > 128 && p.b < 60;
    EXPECT_GT(yellow, 30);
    EXPECT_NEAR(t->worldSize().y, 0.6f, 0.25f);
}

// A UI label's outline rings its letters in the outline's colour, whatever colour rich text gives
// the letters; without one nothing but the letters is drawn.
TEST_F(RenderTest, ALabelsOutlineRingsItsLetters) {
    for (float width : {0.0f, 3.0f}) {
        World world;
        Services::Get().screenWidth = 160;
        Services::Get().screenHeight = 100;
        MakeCamera();
        GameObject* canvas = W().CreateObject("UIRootCanvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
        GameObject* label = W().CreateObject("Label", canvas->transform());
        label->AddComponent<RectTransform>()->sizeDelta = {160, 100};
        auto* t = label->AddComponent<Text>();
        t->text = "<color=#00FF00>HI</color>";
        t->fontSize = 60;
        t->alignment = TextAnchor::MiddleCenter;
        t->outlineWidth = width;
        t->outlineColor = {1, 0, 0, 1};
        Frame f = Render(160, 100);
        int green = 0, red = 0;
        for (auto& p : f.px) {
            green += p.g > 200 && p.r < 60;
            red += p.r > 200 && p.g < 60;
        }
        EXPECT_GT(green, 30) << width;
        if (width > 0) EXPECT_GT(red, 30) << "the outline shows";
        else EXPECT_EQ(red, 0) << "no outline";
    }
}

TEST_F(RenderTest, AnimatorFollowsParametersOfTheUnit) {
    const char* json = R"({ "kind": "animator",
        "parameters": { "Moving": "bool", "Jumping": "bool", "SpeedY": "float", "AttackID": "int", "Hit": "trigger" },
        "default": "Idle",
        "states": [ { "name": "Idle", "sprites": ["u/idle"] }, { "name": "Walk", "sprites": ["u/w1", "u/w2"], "fps": 10 },
                    { "name": "Jump", "sprites": ["u/jump"] }, { "name": "Fall", "sprites": ["u/fall"] },
                    { "name": "Attack", "sprites": ["u/a1", "u/a2"], "fps": 10, "loop": false }, { "name": "Hurt", "sprites": ["u/hurt"] } ],
        "transitions": [ { "from": "Idle", "to": "Walk", "when": ["Moving", "!Jumping"] },
                         { "from": "Walk", "to": "Idle", "when": ["!Moving"] },
                         { "from": "*", "to": "Jump", "when": ["Jumping", "SpeedY > 0"] },
                         { "from": "*", "to": "Fall", "when": ["Jumping", "SpeedY < 0"] },
                         { "from": "Fall", "to": "Idle", "when": ["!Jumping"] },
                         { "from": "Idle", "to": "Attack", "when": ["AttackID == 2"] },
                         { "from": "Attack", "to": "Idle", "exitTime": 1 },
                         { "from": "*", "to": "Hurt", "when": ["Hit"] } ] })";
    auto ctrl = std::make_shared<AnimatorController>();
    std::vector<std::string> errors;
    ASSERT_TRUE(AnimatorController::Parse(json, "test", *ctrl, errors)) << (errors.empty() ? "" : errors[0]);
    GameObject* go = W().CreateObject("Unit");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(ctrl);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(sr->sprite, "u/idle");
    a->SetBool("Moving", true);
    a->Step(0.05f);
    EXPECT_EQ(a->currentState(), "Walk");
    a->Step(0.1f);
    EXPECT_EQ(sr->sprite, "u/w2");  // 0.1 s at 10 fps: second frame
    a->SetBool("Jumping", true);
    a->SetFloat("SpeedY", 3);
    a->Step(0.02f);
    EXPECT_EQ(a->currentState(), "Jump");
    a->SetFloat("SpeedY", -1);
    a->Step(0.02f);
    EXPECT_EQ(a->currentState(), "Fall");
    a->SetBool("Jumping", false);
    a->SetBool("Moving", false);
    a->Step(0.02f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetInteger("AttackID", 2);
    a->Step(0.02f);
    EXPECT_EQ(a->currentState(), "Attack");
    a->SetInteger("AttackID", 0);
    a->Step(0.1f);
    EXPECT_EQ(a->currentState(), "Attack");  // not yet through its two frames
    a->Step(0.15f);
    a->Step(0.01f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Hit");
    a->Step(0.01f);
    EXPECT_EQ(a->currentState(), "Hurt");
    EXPECT_FALSE(a->GetBool("Hit"));  // a trigger is used up by its transition
    AnimatorController::Condition cond;
    EXPECT_FALSE(AnimatorController::ParseCondition("SpeedY > fast", cond));
    EXPECT_FALSE(AnimatorController::ParseCondition("", cond));
    ASSERT_TRUE(AnimatorController::ParseCondition("Moving == false", cond));
    EXPECT_EQ(cond.op, AnimatorController::Op::IfNot);
    std::vector<std::string> bad;
    AnimatorController junk;
    EXPECT_FALSE(AnimatorController::Parse(R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B"}]})", "bad", junk, bad));
    EXPECT_EQ(bad.size(), 1u);
}

}  // namespace

TEST_F(RenderTest, TheGridMarksEveryUnitAndLabelsEveryFifth) {
    Camera* cam = MakeCamera(10);  // 200 px for 20 units: 10 px a unit, the origin in the middle
    cam->backgroundColor = Color::White();
    cam->transform()->SetPosition({0, 0, -10});
    // The darkest pixel of a column band, and whether it is red (the axes).
    auto darkest = [](const Frame& f, int x, int y) {
        Pixel best{255, 255, 255, 255};
        for (int dx = -1; dx <= 1; ++dx)
            if (Pixel p = f.at(x + dx, y); p.g < best.g) best = p;
        return best;
    };
    Renderer::SetGrid(false);
    Frame off = Render(200, 200);
    EXPECT_TRUE(Near(darkest(off, 110, 35), 255, 255, 255));
    Renderer::SetGrid(true);
    Frame on = Render(200, 200);
    Renderer::SetGrid(false);
    struct Case {
        const char* what;
        int x;
        int minG, maxG;  // green of the darkest pixel near the column (white 255)
    } cases[] = {
        {"between lines", 105, 250, 255},
        {"a unit line (x 1)", 110, 170, 235},
        {"a fifth line (x 5)", 150, 90, 160},
        {"a fifth line (x -5)", 50, 90, 160},
    };
    for (const Case& c : cases) {
        Pixel p = darkest(on, c.x, 35);  // world y 6.5: between two horizontal lines
        EXPECT_GE(p.g, c.minG) << c.what;
        EXPECT_LE(p.g, c.maxG) << c.what;
    }
    Pixel axis = darkest(on, 100, 35);
    EXPECT_GT(axis.r, 180);  // the y axis is red
    EXPECT_LT(axis.g, 80);
    // "5,5" sits on a dark plate just right of and below where x 5 and y 5 cross (screen 150, 50).
    int dark = 0;
    for (int y = 56; y < 66; ++y)
        for (int x = 156; x < 170; ++x) dark += on.at(x, y).g < 120;
    EXPECT_GT(dark, 40);
    int darkOff = 0;
    for (int y = 56; y < 66; ++y)
        for (int x = 156; x < 170; ++x) darkOff += off.at(x, y).g < 120;
    EXPECT_EQ(darkOff, 0);
}

namespace {
// A sprite of w×h pixels whose colours and alpha vary from pixel to pixel (alpha 0, 255 and between).
const SpriteInfo* PatternSprite(const char* name, int w, int h, bool opaque) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(37 * x + 11 * y);
            p[1] = uint8_t(200 - 23 * y + 5 * x);
            p[2] = uint8_t(90 + 41 * x * y);
            const int k = (x + 2 * y) % 5;
            p[3] = opaque ? 255 : k == 0 ? 0 : k == 1 ? 255 : uint8_t(40 + 50 * k);
        }
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta(name, 1, {0.5f, 0.5f}, border);
    return Sprites::FromPixels(name, w, h, px.data());
}

struct SceneSprites {
    uint32_t ground, glass, big, white;
};

// One frame of a scene whose parts move, change colour, get cut by a clip, leave the output and
// overlap. `f` is the frame; `extra` adds a quad (the frame's structure changes).
void DrawScene(RenderDevice& dev, const SceneSprites& sp, int f, bool extra) {
    dev.Begin(Color{0.1f, 0.2f, 0.3f, 1});
    auto quad = [&](uint32_t tex, float x0, float y0, float x1, float y1, Color c, QuadUV uv = {}) {
        Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        dev.Quad({TexKey::Sprite, tex}, p, uv, c);
    };
    // Part k changes on every third frame, each on its own ones.
    auto at = [&](int k, int n) { return float((f + k) / 3 % n); };
    const Color white = Color::White();
    quad(sp.ground, 0, 0, 96, 44, white);                                 // opaque, scaled up, the upper part
    quad(sp.glass, 10 + at(0, 4) * 3, 8, 31 + at(0, 4) * 3, 27, white);   // moves
    quad(sp.glass, 40, 30, 61, 45, Color{1, 0.5f + 0.1f * at(1, 3), 0.25f, 1});  // recoloured
    quad(sp.glass, -9 + at(2, 2) * 2, 40, 14 + at(2, 2) * 2, 70, white);       // over two edges
    quad(sp.big, 60, 4 + at(0, 3), 71, 13 + at(0, 3), Color{1, 1, 1, 0.6f});  // scaled down, half alpha
    quad(sp.glass, 50, 20, 57, 25, white);                                     // unscaled, under the next one
    quad(sp.glass, 52 + at(1, 2), 18, 66 + at(1, 2), 30, Color{0.8f, 1, 1, 1});  // overlaps it
    quad(sp.ground, 70 + at(2, 2), 40, 84 + at(2, 2), 50, white, {1, 0, 0, 1});  // flipped
    Vec2 turned[4] = {{20, 50}, {34 + at(0, 2), 46}, {38, 58}, {24, 62}};  // at an angle: triangles
    dev.Quad({TexKey::Sprite, sp.glass}, turned, {}, white);
    dev.Rect({30, 2}, {38 + at(1, 3), 9}, Color{0.9f, 0.1f, 0.1f, 0.3f + 0.1f * at(2, 4)});  // flat, blended
    const int clip[4] = {12, 30, 21, 17};
    dev.SetClip(clip);
    quad(sp.glass, 5 + at(1, 3) * 2, 33, 30 + at(1, 3) * 2, 52, white);  // cut by the clip, moves
    quad(sp.big, 15, 28, 40, 41, Color{1, 1, 1, 0.8f});                  // cut by the clip, still
    dev.SetClip(nullptr);
    dev.Line({80, 60}, {95, 52 - at(2, 2)}, 1.5f, Color{0.2f, 1, 0.2f, 0.7f});
    if (extra) quad(sp.white, 2, 2, 6, 6, white);
    for (int k = 0; k < 18; ++k) {  // small ones all over: more changed places than rectangles kept
        const float x = 3 + float(k % 6) * 15 + at(k, 2), y = 4 + float(k / 6) * 21 + at(k + 1, 2);
        quad(k % 2 ? sp.glass : sp.white, x, y, x + 4 + float(k % 3), y + 3, Color{1, 0.9f, 0.8f, 0.9f});
    }
    quad(sp.glass, 88 + at(0, 4) * 4, -5, 104 + at(0, 4) * 4, 6, white);  // leaves the output
    const int corner[4] = {0, 56, 9, 8};
    dev.SetClip(corner);  // the frame ends clipped
    dev.Rect({1, 57}, {12, 63}, Color{1, 1, 0, 0.5f});
    dev.End();
}

std::vector<uint8_t> Bytes(SDL_Surface* s) {
    std::vector<uint8_t> b(size_t(s->w) * 4 * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&b[size_t(y) * size_t(s->w) * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    return b;
}
}  // namespace

// Redrawn only where it changed, frame after frame, a software surface holds byte for byte the
// picture SDL alone draws for that frame from scratch: moving, recoloured, clipped, overlapping,
// off-edge, flipped, turned and scaled (up and down) quads, on the headless screenshot's format and
// on a window framebuffer's.
TEST_F(RenderTest, PartialRedrawsEqualFullRedraws) {
    SceneSprites sp;
    sp.ground = PatternSprite("t/ground", 7, 5, true)->texture;
    sp.glass = PatternSprite("t/glass", 6, 4, false)->texture;
    sp.big = PatternSprite("t/big", 23, 19, false)->texture;
    const uint8_t white[] = {255, 255, 255, 255};
    float border[4] = {0, 0, 0, 0};
    Sprites::SetMeta("t/white1", 1, {0.5f, 0.5f}, border);
    sp.white = Sprites::FromPixels("t/white1", 1, 1, white)->texture;
    const int W = 96, H = 64;
    for (uint32_t format : {uint32_t(SDL_PIXELFORMAT_RGBA32), uint32_t(SDL_PIXELFORMAT_RGB888)}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
        SDL_Renderer* keptR = SDL_CreateSoftwareRenderer(kept);
        RenderDevice dev(keptR, kept);
        dev.SetPartialRedraw(true);
        int partial = 0, maxRects = 0;
        long long redrawnArea = 0;
        for (int f = 0; f < 20; ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            const bool extra = f == 10 || f == 11;
            DrawScene(dev, sp, f, extra);
            EXPECT_TRUE(dev.ownBlits());
            SDL_RenderFlush(keptR);
            if (dev.lastPartial()) {
                ++partial;
                int n = 0;
                const int* r = dev.redrawn(&n);
                EXPECT_LE(n, RenderDevice::kMaxDirty);
                maxRects = std::max(maxRects, n);
                for (int i = 0; i < n; ++i) redrawnArea += (long long)r[i * 4 + 2] * r[i * 4 + 3];
            }
            // The reference: a fresh surface, drawn whole by SDL's own blits.
            SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
            SDL_Renderer* freshR = SDL_CreateSoftwareRenderer(fresh);
            {
                RenderDevice ref(freshR);
                DrawScene(ref, sp, f, extra);
                EXPECT_FALSE(ref.ownBlits());
            }
            SDL_RenderFlush(freshR);
            const std::vector<uint8_t> got = Bytes(kept), want = Bytes(fresh);
            size_t diff = 0, first = 0;
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i] && diff++ == 0) first = i;
            EXPECT_EQ(diff, 0u) << "first at pixel (" << first / 4 % W << ", " << first / 4 / W << ")";
            SDL_DestroyRenderer(freshR);
            SDL_FreeSurface(fresh);
        }
        // Frame 0 and the frames whose structure changed (10, 11 and 12 after it) are drawn whole.
        EXPECT_GE(partial, 12);
        EXPECT_LT(redrawnArea, (long long)partial * W * H / 2);
        EXPECT_EQ(maxRects, RenderDevice::kMaxDirty);  // the rectangles were merged down to the limit
        SDL_DestroyRenderer(keptR);
        SDL_FreeSurface(kept);
    }
}
