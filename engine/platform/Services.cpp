/*
 * Holds the default services and the single Services object that owns them: clock, random numbers,
 * address checks, and the lookups of language and data folder. The first Services::Get builds that
 * object in headless state, and Reset puts fresh defaults in place. Reset and the setters destroy
 * the service they replace, so a reference obtained earlier from clock() or urls() must not be
 * kept across them.
 */
#include "engine/platform/Services.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace eng {

namespace {
// Indexed by the value of SystemLanguage, so the order must match the enum; both lookups below
// rely on the last index being 43.
const char* kLangNames[] = {"Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
                            "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German",
                            "Greek", "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese",
                            "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian",
                            "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai",
                            "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Hindi",
                            "Unknown"};

class SystemClock : public Clock {
public:
    int64_t UtcMillis() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int64_t LocalOffsetMillis() const override {
        time_t now = time(nullptr);
        struct tm lt;
        localtime_r(&now, &lt);
        // tm_gmtoff counts seconds east of UTC, daylight saving included: two hours ahead gives
        // 7200000.
        return int64_t(lt.tm_gmtoff) * 1000;
    }
};

}  // namespace

const char* SystemLanguageName(SystemLanguage l) {
    int i = int(l);
    return i >= 0 && i <= 43 ? kLangNames[i] : "Unknown";
}

bool SystemLanguageFromName(const std::string& name, SystemLanguage& out) {
    for (int i = 0; i <= 43; ++i)
        if (name == kLangNames[i]) {
            out = SystemLanguage(i);
            return true;
        }
    return false;
}

DateTime Clock::FromMillis(int64_t ms) {
    // Rounds down before 1970 too, which keeps the millisecond within 0 to 999. For -1 this gives
    // second -1 and millisecond 999; plain division would give second 0 and millisecond -1.
    int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    DateTime d;
    d.millisecond = int(ms - secs * 1000);
    time_t t = time_t(secs);
    struct tm g;
    // The UTC conversion serves local times as well, because LocalMillis has already added the
    // offset.
    gmtime_r(&t, &g);
    d.year = g.tm_year + 1900;
    d.month = g.tm_mon + 1;
    d.day = g.tm_mday;
    d.hour = g.tm_hour;
    d.minute = g.tm_min;
    d.second = g.tm_sec;
    return d;
}
DateTime Clock::Local() const { return FromMillis(LocalMillis()); }
DateTime Clock::Utc() const { return FromMillis(UtcMillis()); }

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
}

uint32_t Random::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // Rotates right by rot. The mask turns a rotation of 0 into a left shift of 0; a shift by 32
    // would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow an int.
    uint32_t span = uint32_t(int64_t(hi) - lo);
    // Rejection keeps the draw uniform.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // limit is a multiple of span, so each remainder is equally likely. For a span of 10 it is
    // 4294967290, and the few draws from there up are repeated.
    uint32_t r;
    do r = Next();
    while (r >= limit);
    return int(int64_t(lo) + r % span);
}

// Uses 24 bits, which a float holds exactly; the largest draw divides to exactly 1.
float Random::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

bool UrlOpener::IsOpenable(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::CheckOpenable(const std::string& url) {
    if (IsOpenable(url)) return true;
    Log::Info("not opening \"" + url + "\": only http and https addresses are opened");
    return false;
}

void VideoPlayer::PlayFullScreen(const std::string& url, std::function<void()> onFinished) {
    Log::Info("movie \"" + url + "\" skipped: no movie player in this build");
    // Runs before PlayFullScreen returns, so the caller must be ready for the callback during the
    // call.
    if (onFinished) onFinished();
}

Services::Services() { Reset(true); }

Services& Services::Get() {
    static Services s;
    return s;
}

// Seeds the generator with 1, so draws repeat after each Reset until another seed is set. dataDir
// and engineVersion keep their values.
void Services::Reset(bool isHeadless) {
    headless = isHeadless;
    touchScreen = false;
    platform = RuntimePlatform::DesktopHost;
    network = NetworkReachability::ReachableViaLocalAreaNetwork;
    language = SystemLanguage::English;
    screenWidth = 1920;
    screenHeight = 1080;
    screenAwake = false;
    clock_ = std::make_unique<SystemClock>();
    random_.Seed(1);
    bridge_ = std::make_unique<NativeBridge>();
    video_ = std::make_unique<VideoPlayer>();
    window_ = std::make_unique<WindowMode>();
    if (isHeadless) urls_ = std::make_unique<RecordingUrlOpener>();
    else urls_ = HostUrlOpener();
}

SystemLanguage Services::DesktopLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string v;
    // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
    for (const char* name : vars)
        if (const char* e = getenv(name); e && *e) {
            v = e;
            break;
        }
    if (v.empty() || v == "C" || v == "POSIX") return SystemLanguage::English;
    auto starts = [&](const char* p) { return v.rfind(p, 0) == 0; };
    // Script and region are tested before the table, whose plain zh entry would otherwise catch
    // zh_TW as Chinese.
    if (starts("zh_TW") || starts("zh_HK") || starts("zh_MO") || v.find("Hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    if (starts("zh_CN") || starts("zh_SG") || v.find("Hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"zh", SystemLanguage::Chinese},  {"en", SystemLanguage::English},    {"es", SystemLanguage::Spanish},
        {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},     {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},   {"it", SystemLanguage::Italian},    {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian},  {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},
        {"tr", SystemLanguage::Turkish},  {"sv", SystemLanguage::Swedish},    {"vi", SystemLanguage::Vietnamese},
        {"th", SystemLanguage::Thai},     {"uk", SystemLanguage::Ukrainian},  {"ar", SystemLanguage::Arabic}};
    // The code must end after two letters or be followed by a separator: pt_BR.UTF-8 is
    // Portuguese, while a three-letter code starting with en is not English.
    for (auto& [c, l] : codes)
        if (v.size() >= 2 && v.compare(0, 2, c) == 0 && (v.size() == 2 || v[2] == '_' || v[2] == '.' || v[2] == '-')) return l;
    return SystemLanguage::Unknown;
}

// A relative XDG_DATA_HOME is ignored. Without HOME the folder is relative to the working
// directory.
std::string Services::DesktopDataDir() {
    if (const char* x = getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/tarvo";
    if (const char* h = getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tarvo";
    return ".tarvo-data";
}

}  // namespace eng
