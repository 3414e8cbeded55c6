#pragma once
// Seams to the outside world. Each has a desktop implementation and can be replaced by tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class RuntimePlatform { DesktopHost = 0, Android = 1, IPhone = 2, WindowsEditor = 3, OSXEditor = 4 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// System languages with the numbering the game's stored data and logic use.
enum class SystemLanguage {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
    Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
    Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
    Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
    Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
    Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Hindi = 42,
    Unknown = 43
};
const char* SystemLanguageName(SystemLanguage l);
bool SystemLanguageFromName(const std::string& name, SystemLanguage& out);

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UtcMillis() const = 0;
    // Offset of the local clock from UTC.
    virtual int64_t LocalOffsetMillis() const = 0;
    int64_t LocalMillis() const { return UtcMillis() + LocalOffsetMillis(); }
    DateTime Local() const;
    DateTime Utc() const;
    static DateTime FromMillis(int64_t ms);
};

class FixedClock : public Clock {
public:
    explicit FixedClock(int64_t utcMs = 1767225600000, int64_t offsetMs = 0) : utc(utcMs), offset(offsetMs) {}
    int64_t UtcMillis() const override { return utc; }
    int64_t LocalOffsetMillis() const override { return offset; }
    int64_t utc, offset;
};

// Deterministic generator (PCG32); the seed comes from the command line or the clock.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    // [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float Range(float min, float max);
    float Value();  // [0, 1]

private:
    uint64_t state_ = 0, inc_ = 1;
};

// The Android side of the application; off Android every call answers nothing.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual std::string GetChannel() { return {}; }
    virtual void Share(const std::string& /*text*/) {}
    virtual void OpenOnHYKB(const std::string& /*gameId*/) {}
};

// Opens web addresses. Only http and https addresses are handed on, without a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
    static bool IsOpenable(const std::string& url);
    // IsOpenable, with a log line naming an address that is refused.
    static bool CheckOpenable(const std::string& url);
};

// Remembers what it was asked to open (headless runs and tests).
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return IsOpenable(url);
    }
    std::vector<std::string> opened;
};

// Full-screen movies. No movie decoder ships with the desktop build: a movie ends at once.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // Plays the movie at url full screen (white background, fills the screen keeping its aspect, a touch
    // skips it) and calls onFinished when it ends or is skipped.
    virtual void PlayFullScreen(const std::string& url, std::function<void()> onFinished);
};

// The display mode of the desktop window. Headless runs and phones have no window to switch.
class WindowMode {
public:
    virtual ~WindowMode() = default;
    virtual bool CanSwitch() const { return false; }
    virtual bool Fullscreen() const { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
};

class Services {
public:
    static Services& Get();
    // Back to the desktop implementations (tests call this between cases).
    void Reset(bool headless);

    RuntimePlatform platform = RuntimePlatform::DesktopHost;
    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    SystemLanguage language = SystemLanguage::English;
    int screenWidth = 1920, screenHeight = 1080;
    bool headless = true;
    // A touch screen is attached (the window finds out); without one the mouse stands in for fingers.
    bool touchScreen = false;
    bool screenAwake = false;
    std::string dataDir;
    std::string engineVersion = "Tarvo engine 1.0";

    Clock& clock() { return *clock_; }
    Random& random() { return random_; }
    NativeBridge& bridge() { return *bridge_; }
    UrlOpener& urls() { return *urls_; }
    VideoPlayer& video() { return *video_; }
    WindowMode& window() { return *window_; }
    void SetWindowMode(std::unique_ptr<WindowMode> w) { window_ = std::move(w); }
    void SetVideoPlayer(std::unique_ptr<VideoPlayer> v) { video_ = std::move(v); }
    void SetClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    void SetBridge(std::unique_ptr<NativeBridge> b) { bridge_ = std::move(b); }
    void SetUrlOpener(std::unique_ptr<UrlOpener> u) { urls_ = std::move(u); }

    // Reachability, language and data folder as the desktop reports them.
    static NetworkReachability DesktopReachability();
    static SystemLanguage DesktopLanguage();
    static std::string DesktopDataDir();

private:
    Services();
    std::unique_ptr<Clock> clock_;
    Random random_;
    std::unique_ptr<NativeBridge> bridge_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<VideoPlayer> video_;
    std::unique_ptr<WindowMode> window_ = std::make_unique<WindowMode>();
};

}  // namespace eng
