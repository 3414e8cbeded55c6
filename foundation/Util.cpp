/*
 * Offers helpers without state of their own: item creation, links, time and date texts, list
 * parsing, images, first-run checks and text formatting. Most take what they need from engine
 * services such as the clock, the preferences or the resources. Link helpers end in OpenURL, which
 * refuses an empty address; date helpers share one day count; and Format, used by the time texts
 * here and elsewhere, is a forgiving front to TryFormat. The first-run checks write to the
 * preferences, so asking changes the next answer.
 */
#include "foundation/Util.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "channels/ChannelProfile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "foundation/Md5.h"
#include "foundation/UrlConfig.h"
#include "shell/Main.h"

using eng::Log;
using eng::Prefs;
using eng::Services;

namespace {
// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula regular.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first: year -1 falls in era
    // -1, not 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since 1 March: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 = 306.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 this is 4 * 146097 + 135080 - 719468 =
    // 0.
    return era * 146097 + doe - 719468;
}
int64_t SecondsOfDay(const eng::DateTime& t) { return int64_t(t.hour) * 3600 + t.minute * 60 + t.second; }

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // A text of blanks only has no first character to cut from, so it becomes empty.
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool ParseInt(const std::string& s, int& out) {
    std::string t = Trim(s);
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars accepts a minus but no plus, so a leading plus is stepped over: "+7" gives 7.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The whole text must be used up: "12a", an empty text and a number too large for int all
    // fail.
    return b != e && r.ec == std::errc() && r.ptr == e;
}

const Main* RunningMain() {
    if (!eng::World::Exists()) return nullptr;
    // HasInstance is asked first because Singleton's Instance creates a missing object, and a mere
    // query should not do that.
    if (Main::HasInstance()) return Main::Instance();
    return eng::W().FindObjectOfType<Main>();
}
}  // namespace

eng::GameObject* Util::CreateItemObject(const eng::GameObject* tmpl, eng::Transform* parent) {
    if (!tmpl) return nullptr;
    eng::GameObject* go = eng::W().Instantiate(tmpl, parent, false);
    eng::Transform* t = go->transform();
    // The copy starts at its parent's origin at normal scale, whatever the template had, and is
    // switched on even if the template is inactive. Rotation is not touched.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    go->SetActive(true);
    return go;
}

EChannelType Util::CurrentChannel() {
    // A running Main decides; without one, an override of 0 or more is used, and otherwise None.
    if (const Main* m = RunningMain()) return m->channelType;
    return Main::channelOverride >= 0 ? EChannelType(Main::channelOverride) : EChannelType::None;
}

void Util::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Info("no address configured");
        return;
    }
    Services::Get().urls().Open(url);
}

void Util::MoreGame() {
    const std::string& page = ChannelProfile::Current().moreGames;
    // The profile holds either a UrlConfig name or the word "store", which sends the request to
    // Main instead. Without a world or a Main nothing opens.
    if (page != "store") OpenURL(UrlConfig::Get(page));
    else if (eng::World::Exists())
        if (Main* m = Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) m->OpenCurGameOnMarket(false);
}

void Util::JionQQ() { OpenURL(UrlConfig::Get(UrlConfig::QQGroup)); }
void Util::FollowBB() { OpenURL(UrlConfig::Get(UrlConfig::Bilibili)); }
void Util::FollowXiaoHongShu() { OpenURL(UrlConfig::Get(UrlConfig::XiaoHongShu)); }

std::string Util::UrlEncode(const std::string& s) { return eng::HttpClient::PercentEncode(s); }

std::string Util::MarketDetailsUrl(const std::string& bundleId) {
    const std::string& base = UrlConfig::Get(UrlConfig::MarketDetails);
    // A base address that already has a query gets "&id=", others "?id=". The id is encoded so its
    // characters can't be read as part of the query.
    return base + (base.find('?') == std::string::npos ? "?id=" : "&id=") + UrlEncode(bundleId);
}

void Util::OpenOnMarket(const std::string& bundleId) { OpenURL(MarketDetailsUrl(bundleId)); }

bool Util::HasPermission(const std::string& perStr) {
    bool granted = false;  // no runtime permissions off Android
    Log::Info("HasPermission " + perStr + "  " + (granted ? "True" : "False"));
    return granted;
}

void Util::RequestPermission(const std::string& permission) { Log::Info("RequestPermission  " + permission); }

std::string Util::NumFormatting(int num) {
    // 7 becomes "07"; 12 and -3 are left as they are.
    if (num >= 0 && num < 10) return "0" + std::to_string(num);
    return std::to_string(num);
}

std::string Util::GetStringByTime(int sec) {
    if (sec < 0) sec = 0;
    if (sec < 3600) return NumFormatting(sec / 60) + ":" + NumFormatting(sec % 60);
    // 3725 seconds give "01:02:05". Below an hour the hours are left out, so 3599 gives "59:59";
    // negative times count as 0.
    return NumFormatting(sec / 3600) + ":" + NumFormatting(sec % 3600 / 60) + ":" + NumFormatting(sec % 60);
}

std::string Util::GetStringByTimeCN(int sec) {
    if (sec < 0) sec = 0;
    auto n = [](int v) { return std::to_string(v); };
    if (sec < 3600) return Format("{0}分 {1}秒", {n(sec / 60), n(sec % 60)});
    // 3725 gives 1, 2 and 5 for hours, minutes and seconds, without zero padding.
    return Format("{0}小时 {1}分 {2}秒", {n(sec / 3600), n(sec % 3600 / 60), n(sec % 60)});
}

std::string Util::GetStringByTimeEN(int sec) {
    if (sec < 0) sec = 0;
    auto n = [](int v) { return std::to_string(v); };
    if (sec < 3600) return Format("{0}m {1}s", {n(sec / 60), n(sec % 60)});
    return Format("{0}h {1}m {2}s", {n(sec / 3600), n(sec % 3600 / 60), n(sec % 60)});
}

bool Util::DateTimeLimit(int year, int month, int day) {
    eng::DateTime t = Services::Get().clock().Local();
    // Comparing day numbers ignores the time of day: the result is true from the start of the
    // given date, by the local clock.
    return DaysFromCivil(t.year, t.month, t.day) >= DaysFromCivil(year, month, day);
}

int64_t Util::DateTime2SecondTime(const eng::DateTime& dt) {
    // Seconds since the start of 0001-01-01, milliseconds dropped: 0001-01-02 00:00:01 gives
    // 86401.
    return (DaysFromCivil(dt.year, dt.month, dt.day) - DaysFromCivil(1, 1, 1)) * 86400 + SecondsOfDay(dt);
}

int64_t Util::DateTime2Mesc(const eng::DateTime& date) {
    // Milliseconds since 1970-01-01, from the fields as they stand, with no time zone applied: one
    // and a quarter seconds past midnight that day gives 1250.
    return (DaysFromCivil(date.year, date.month, date.day) * 86400 + SecondsOfDay(date)) * 1000 + date.millisecond;
}

// The local offset is added before splitting into fields, so 0 in a zone eight hours ahead of UTC
// gives 08:00.
eng::DateTime Util::Msec2DateTime(int64_t t) { return eng::Clock::FromMillis(t + Services::Get().clock().LocalOffsetMillis()); }

std::string Util::GetTodayTimeStr() {
    eng::DateTime t = Services::Get().clock().Local();
    return std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day);
}

bool Util::IsIntExistArray(int val, std::span<const int> arr) {
    for (int x : arr)
        if (x == val) return true;
    return false;
}

// A null list contains nothing, so the answer is false.
bool Util::IsIntExistIntList(int val, const std::vector<int>* arr) { return arr && IsIntExistArray(val, *arr); }

std::optional<std::vector<int>> Util::ConventStringList2IntList(const std::vector<std::string>* strList) {
    if (!strList) return std::nullopt;
    std::vector<int> out;
    out.reserve(strList->size());
    for (const std::string& s : *strList) {
        int v = 0;
        if (!ParseInt(s, v)) {
            Log::Error("ConventStringList2IntList: \"" + s + "\" is not an integer");
            // One bad entry rejects the whole list, so callers never get a shortened one. An empty
            // list is valid and gives an empty result.
            return std::nullopt;
        }
        out.push_back(v);
    }
    return out;
}

std::optional<std::vector<int>> Util::ConventString2IntBySplitSign(const std::string& splitStr, char sign) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = splitStr.find(sign, start);
        // Parts between neighbouring signs are kept as empty texts, so "1,,3" and an empty input
        // fail as a whole in the conversion, while "3, 4" gives 3 and 4.
        parts.push_back(splitStr.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return ConventStringList2IntList(&parts);
}

std::map<std::string, std::string> Util::String2Map(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> out;
    for (const std::string& line : lines) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The value ends at a second equals sign: "a = b = c" stores "b" under "a". A repeated key
        // keeps its last value.
        size_t eq2 = line.find('=', eq + 1);
        out[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1));
    }
    return out;
}

std::map<std::string, std::string> Util::GetDicFromText(const std::string& path) {
    std::string text;
    if (!eng::Resources::ReadText(path, ".txt", text)) return {};
    std::vector<std::string> lines;
    size_t start = 0;
    // Running to i == size closes the last line even without a line break. "\r\n" yields an extra
    // empty line, which String2Map skips because it has no equals sign.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return String2Map(lines);
}

float Util::SqrDistance(eng::Vec3 a, eng::Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // No square root is taken, which is enough for comparing distances; compare with a squared
    // limit.
    return dx * dx + dy * dy + dz * dz;
}

float Util::Vector3ListDistance(const std::vector<eng::Vec3>& vList, eng::Vec3 currentPos) {
    float total = 0;
    eng::Vec3 prev = currentPos;
    for (const eng::Vec3& p : vList) {
        // Sums the legs from currentPos through the points in order: from the origin by (3,4,0) to
        // (3,4,2) is 5 + 2 = 7. An empty list gives 0.
        total += std::sqrt(SqrDistance(prev, p));
        prev = p;
    }
    return total;
}

std::string Util::GetMD5HashFromFile(const std::string& filePath) {
    std::ifstream f(filePath, std::ios::binary);
    if (!f) {
        Log::Error("GetMD5HashFromFile() fail,error: cannot open " + filePath);
        return "";
    }
    Md5 md5;
    // The last block usually fills the buffer only partly; read then fails, but gcount still tells
    // how many bytes to hash. A file of 10000 bytes goes in as 8192 and 1808.
    char buf[8192];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) md5.Update(buf, size_t(f.gcount()));
    // Tells a read error from a normal end of file, so no digest of half a file is returned.
    if (f.bad()) {
        Log::Error("GetMD5HashFromFile() fail,error: cannot read " + filePath);
        return "";
    }
    return md5.HexDigest();
}

std::unique_ptr<Texture2D> Util::GetCamViewTex(const eng::Camera* cam) {
    if (!cam) return nullptr;
    // Half the camera's size, but at least 1, because halving a single pixel gives 0.
    int w = std::max(1, cam->pixelWidth() / 2), h = std::max(1, cam->pixelHeight() / 2);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return nullptr;
    std::unique_ptr<Texture2D> tex;
    if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf)) {
        {
            // The inner block destroys the device before the renderer it draws with is destroyed.
            eng::RenderDevice dev(r);
            eng::Renderer::DrawFrame(dev);
        }
        // SDL may hold drawing commands back; presenting carries them out, so the surface is
        // complete before its pixels are read.
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        tex = std::make_unique<Texture2D>();
        tex->width = w;
        tex->height = h;
        tex->rgb.resize(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, as SDL may pad them. Each pixel has four bytes and the
            // fourth, alpha, is dropped: with w 10, pixel x 2 of row 1 starts at (10 + 2) * 3 = 36
            // in rgb.
            const uint8_t* row = static_cast<const uint8_t*>(surf->pixels) + size_t(y) * size_t(surf->pitch);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) tex->rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = row[x * 4 + c];
        }
    } else {
        Log::Error(std::string("GetCamViewTex: no software renderer: ") + SDL_GetError());
    }
    // Freed last, since the software renderer draws into it. If no renderer could be made, tex is
    // still null here.
    SDL_FreeSurface(surf);
    return tex;
}

bool Util::SaveTexToPng(const Texture2D* tex, const std::string& pngPath) {
    if (!tex || pngPath.empty() || tex->width <= 0 || tex->height <= 0 ||
        tex->rgb.size() < size_t(tex->width) * size_t(tex->height) * 3)
        return false;
    // The surface borrows the texture's bytes without copying, so tex must stay alive until the
    // surface is freed. Rows are packed, hence a pitch of width * 3.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(tex->rgb.data()), tex->width, tex->height, 24,
                                                           tex->width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surf) return false;
    bool ok = IMG_SavePNG(surf, pngPath.c_str()) == 0;
    if (!ok) Log::Error("SaveTexToPng: " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(surf);
    return ok;
}

bool Util::IsTodayFirstEnterGame() {
    eng::DateTime t = Services::Get().clock().Local();
    // All three parts must match today; any other stored date counts as a new day.
    if (Prefs::GetInt("lastEnterYear", 0) == t.year && Prefs::GetInt("lastEnterMonth", 0) == t.month &&
        Prefs::GetInt("lastEnterDay", 0) == t.day)
        return false;
    Prefs::BeginBatch();
    // Storing today makes further calls on the same day return false, so ask once and keep the
    // answer.
    Prefs::SetInt("lastEnterYear", t.year);
    Prefs::SetInt("lastEnterMonth", t.month);
    Prefs::SetInt("lastEnterDay", t.day);
    Prefs::EndBatch();
    return true;
}

bool Util::IsFirstEnterGame() {
    int n = Prefs::GetInt("IsFirstEnterGame", 0);
    // Counts calls, not launches: only a call that finds no positive count returns true.
    Prefs::SetInt("IsFirstEnterGame", n + 1);
    return n <= 0;
}

void Util::ChangeObjectLayer(eng::GameObject* obj, const std::string& layerName, bool incoludChild) {
    int layer = eng::Layers::NameToLayer(layerName);
    // An unknown layer name arrives as a negative number and leaves the object and its children
    // unchanged.
    if (!obj || layer < 0) return;
    obj->SetLayer(layer);
    if (!incoludChild) return;
    eng::Transform* t = obj->transform();
    for (size_t i = 0; i < t->childCount(); ++i) ChangeObjectLayer(t->GetChild(i)->gameObject(), layerName, true);
}

bool Util::IsInLayerMask(int layer, int layerMask) { return eng::Layers::IsInLayerMask(layer, unsigned(layerMask)); }

bool Util::TryFormat(const std::string& fmt, const std::vector<std::string>& args, std::string& out) {
    // Text is built in r and moved to out only at the end, so out keeps its old content on
    // failure.
    std::string r;
    r.reserve(fmt.size() + 16);
    size_t i = 0, n = fmt.size();
    while (i < n) {
        char c = fmt[i];
        if (c == '}') {
            // Doubled braces stand for one: "}}" writes "}", and "{{" below writes "{".
            if (i + 1 < n && fmt[i + 1] == '}') {
                r += '}';
                i += 2;
                continue;
            }
            return false;  // a lone closing brace
        }
        if (c != '{') {
            r += c;
            ++i;
            if (r.size() > kMaxFormatted) return false;
            continue;
        }
        if (i + 1 < n && fmt[i + 1] == '{') {
            r += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        size_t p = i + 1;
        if (p >= n || fmt[p] < '0' || fmt[p] > '9') return false;
        size_t index = 0;
        while (p < n && fmt[p] >= '0' && fmt[p] <= '9') {
            index = index * 10 + size_t(fmt[p] - '0');
            // Stops long before the index could overflow, however many digits follow.
            if (index > 1000000) return false;
            ++p;
        }
        while (p < n && fmt[p] == ' ') ++p;
        long width = 0;
        if (p < n && fmt[p] == ',') {
            ++p;
            while (p < n && fmt[p] == ' ') ++p;
            // A minus puts the padding after the text: "{0,-5}" with "ab" gives "ab" and three
            // blanks, while "{0,5}" puts the blanks first.
            bool left = p < n && fmt[p] == '-';
            if (left) ++p;
            if (p >= n || fmt[p] < '0' || fmt[p] > '9') return false;
            while (p < n && fmt[p] >= '0' && fmt[p] <= '9') {
                width = width * 10 + (fmt[p] - '0');
                if (width > kMaxFormatWidth) return false;
                ++p;
            }
            if (left) width = -width;
            while (p < n && fmt[p] == ' ') ++p;
        }
        if (p < n && fmt[p] == ':') {  // format strings do not apply to text arguments
            ++p;
            while (p < n && fmt[p] != '}') {
                if (fmt[p] == '{') return false;
                ++p;
            }
        }
        if (p >= n || fmt[p] != '}') return false;
        // A placeholder without an argument fails the whole text instead of being left blank.
        if (index >= args.size()) return false;
        const std::string& a = args[index];
        // Width is a minimum: longer text is not cut. Comparing first keeps the unsigned
        // subtraction from wrapping.
        size_t pad = size_t(std::labs(width)) > a.size() ? size_t(std::labs(width)) - a.size() : 0;
        if (width > 0) r.append(pad, ' ');
        r += a;
        if (width < 0) r.append(pad, ' ');
        if (r.size() > kMaxFormatted) return false;
        i = p + 1;
    }
    out = std::move(r);
    return true;
}

std::string Util::Format(const std::string& fmt, const std::vector<std::string>& args) {
    std::string out;
    // A pattern that can't be filled is returned unchanged: "{0}_{1}" with one argument stays
    // "{0}_{1}".
    return TryFormat(fmt, args, out) ? out : fmt;
}

void VeskToast::Toast::ShowToast(const std::string& toastMsg, bool /*isLong*/) {
    // Always the short duration; only an Android device shows it.
    if (Services::Get().platform != eng::RuntimePlatform::Android) Log::Info("toast: " + toastMsg);
}
