#include "shell/CommandLine.h"

#include <cerrno>
#include <cstdlib>

// The text is written by hand and Parse does not consult it, so a new or changed option has to be
// edited in both places. Being a raw string, it prints line breaks and indentation as they stand;
// a comment placed inside it would be printed too.
const char* CommandLine::Usage() {
    return R"(Usage: tarvo [options]

Runs the game. Without --headless it opens a window. On a channel with a launcher (HYKB) a run that
names no --scene and no --level starts in the launcher.

  --headless            no window, no audio device; runs as fast as possible, deterministically
  --data-dir DIR        where the store lives (default: $XDG_DATA_HOME/tarvo or ~/.local/share/tarvo)
  --assets DIR          the assets folder (default: the one installed beside the program)
  --channel NAME        distribution channel, an EChannelType member name (GooglePlay, HYKB, TapTap, ...)
  --language NAME       system language seen by the game (English, ChineseSimplified, Spanish, ...)
  --offline             the network is unreachable
  --seed N              seed of the random source (default: from the clock)
  --screen WxH          screen size in pixels (headless default 1920x1080)
  --debug               logger on
  --log FILE            also append log lines to FILE
  --scene NAME          start with scene NAME instead of the main scene (or the channel's launcher)
  --channel-settings FILE
                        settings of the channel services (JSON: the version check's checkUpdateUrl,
                        signSecret, connectTimeoutMs, totalTimeoutMs, maxBodyBytes); the environment's
                        TARVO_VERSION_CHECK_URL and TARVO_VERSION_CHECK_SECRET win; see docs/channels.md
  --anti-addiction OUTCOME
                        what the store's anti-addiction check answers on HYKB: pass (default),
                        pass:USERID, pass-no-user, fail:CODE or fail:CODE:MESSAGE (2003 and 2005 refuse
                        the player)
  --level ID            start the game and open level ID as the level select would
  --ads SCRIPT          ads come from a scripted network: comma-separated FORMAT:OUTCOME items, FORMAT
                        video or inter, OUTCOME loaded, load-failed, not-ready (loads) or reward, close,
                        show-failed, close-reward, reward-twice (shows); see README
  --frames N            stop after N frames
  --seconds S           stop after S seconds of game time
  --replay FILE         play timed input from FILE (see README)
  --record FILE         write every input of the run to FILE as a replay (keys, touches, the mouse as
                        finger 0, fingers pinned with Ctrl + click as 9 down to 6, clicks, on-screen
                        controls), at the frame each was applied
  --jitter SEED         with --replay: move each press of the replay by a seeded random amount
                        within 0.1 s, as a player's timing would be off
  --monkey SEED         a seeded random player presses the controls, taps the stage and clicks buttons
  --report FILE         write a JSON report at exit (- for standard output)
  --trace FILE          write one line per frame about the player's unit
  --screenshot FILE     save the last frame as PNG
  --grid                draw the world grid over the frame: a line every unit, labelled "x,y" every
                        5 units (in the window also F4); with --screenshot, positions read off the picture
  --dump-prefs          print the whole store as one JSON object and exit
  --validate-assets     load every scene, prefab and level, print each problem; exit 1 if any
  --list-levels         print the level catalogue: one "ID CATEGORY ASSET_NAME" line per slot
  --help                this text

Exit codes: 0 normal end, 1 bad asset, failed validation, an output file that cannot be written or a --level that
cannot start, 2 bad command line (also a number out of range, a --replay that is not a regular file or too large).
)";
}

namespace {
// A whole number that fits; a number out of range is refused, never clamped.
bool ToInt(const std::string& s, long long& out) {
    // strtoll turns an empty string into 0 with end at the terminator, which would pass the test
    // below, so it is refused first.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success; a stale ERANGE would make a
    // good number fail.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    // The whole string must be consumed: "12" passes, "12abc" and "0x10" stop early and fail, and
    // 9223372036854775808 fails through ERANGE. The output is written even on failure, so callers
    // must look at the result first.
    return end && *end == 0 && errno != ERANGE;
}
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The comparison of out with itself is false just for NaN, which strtod accepts as a word.
    // Infinity gets through here, so a caller that needs a finite number must set an upper bound.
    return end && *end == 0 && out == out && errno != ERANGE;
}
}  // namespace

// An option given twice overwrites its earlier value, so the last one wins. The flags can only be
// switched on.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value of the current option and moves the loop index past it, so the loop
        // does not read it as an option. The next argument is taken as it is, even with leading
        // dashes: "--seed -5" delivers "-5", which the range check then refuses. As the last
        // argument, "--seed" fails with "--seed needs a value".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n;
        if (a == "--headless") headless = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--offline") offline = true;
        else if (a == "--debug") debug = true;
        else if (a == "--dump-prefs") dumpPrefs = true;
        else if (a == "--validate-assets") validateAssets = true;
        else if (a == "--list-levels") listLevels = true;
        else if (a == "--ads") { if (!value(ads)) return false; }
        else if (a == "--grid") grid = true;
        else if (a == "--data-dir") { if (!value(dataDir)) return false; }
        else if (a == "--assets") { if (!value(assetsDir)) return false; }
        else if (a == "--channel") { if (!value(channel)) return false; }
        else if (a == "--language") { if (!value(language)) return false; }
        else if (a == "--log") { if (!value(log)) return false; }
        else if (a == "--report") { if (!value(report)) return false; }
        else if (a == "--replay") { if (!value(replay)) return false; }
        else if (a == "--record") { if (!value(record)) return false; }
        else if (a == "--scene") { if (!value(scene)) return false; sceneGiven = true; }
        else if (a == "--channel-settings") { if (!value(channelSettings)) return false; }
        else if (a == "--anti-addiction") { if (!value(antiAddiction)) return false; }
        else if (a == "--screenshot") { if (!value(screenshot)) return false; }
        else if (a == "--trace") { if (!value(trace)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            // 0 is a legal seed, while the default -1 marks the option as absent, so negative
            // input must not get in. The same rule holds for --jitter, --monkey and --frames.
            if (!ToInt(v, seed) || seed < 0) { error = "--seed needs a whole number >= 0"; return false; }
        } else if (a == "--jitter") {
            if (!value(v)) return false;
            if (!ToInt(v, jitter) || jitter < 0) { error = "--jitter needs a whole number >= 0"; return false; }
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            if (!ToInt(v, monkey) || monkey < 0) { error = "--monkey needs a whole number >= 0"; return false; }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ToInt(v, frames) || frames < 0) { error = "--frames needs a whole number >= 0"; return false; }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToDouble(v, seconds) || seconds < 0 || seconds > 1e7) { error = "--seconds needs a number of seconds >= 0"; return false; }
        } else if (a == "--level") {
            if (!value(v)) return false;
            // 0 is the field's default and so no valid id. The range is tested on the long long,
            // before the cast to int could change the value.
            if (!ToInt(v, n) || n <= 0 || n > 100000) { error = "--level needs a level id"; return false; }
            level = int(n);
        } else if (a == "--screen") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            // Splits at the first lower-case x: "1920x1080" gives 1920 and 1080. "1920x" leaves an
            // empty height and "1920x1080x2" a height of "1080x2", both of which ToInt refuses.
            // The npos test must come first, because x + 1 would wrap to 0 without it. Each side
            // has to lie within 16 to 16384, which also makes the casts to int below fit.
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT, e.g. 1920x1080";
                return false;
            }
            screenW = int(w);
            screenH = int(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter. Seed 0 counts
    // as given, hence >= 0; an empty --replay value counts as none.
    if (jitter >= 0 && replay.empty()) {
        error = "--jitter needs --replay";
        return false;
    }
    return true;
}
