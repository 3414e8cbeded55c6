// Runs of the smaller outside inputs: sprite settings, the command line, stored values.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "channels/VersionCheck.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprites.h"
#include "fuzz/harness/Harness.h"
#include "game/GameCtrl.h"
#include "game/LevelData.h"
#include "shell/CommandLine.h"

namespace fuzzh {
namespace fs = std::filesystem;

namespace {
// The folder is made on the first call and shared by the later runs of this process. The process
// id in its name keeps harness processes running side by side from overwriting each other's input.
const std::string& SpriteDir() {
    static const std::string dir = [] {
        fs::path d = fs::temp_directory_path() / ("tarvo-fuzz-sprite-" + std::to_string(::getpid()));
        fs::create_directories(d / "Art");
        return d.string();
    }();
    return dir;
}

// Truncating matters because the same path is written run after run: a short input must not keep
// the tail of a longer one. Binary mode keeps the bytes as they are.
void Put(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}
}  // namespace

CheckOutcome RunSpriteInput(std::string_view bytes) {
    CheckOutcome out;
    // Keeps the first violation only, since later ones may just follow from it.
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    const fs::path dir = SpriteDir();
    Put(dir / "Art/Fuzz.meta.json", bytes);
    std::error_code ec;
    // An image left by an earlier run would otherwise be checked together with this input's
    // settings. The error code overload keeps a failed removal from throwing.
    fs::remove(dir / "Art/Fuzz.png", ec);
    // substr gives a shorter view for inputs below 8 bytes, which then compares unequal. A PNG
    // input lands in both files, so its settings are then the image's own bytes.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) Put(dir / "Art/Fuzz.png", bytes);
    // The resource root is shared by the whole process, so the old one is put back at the end. A
    // return added in between must restore it too.
    const std::string oldRoot = eng::Resources::root();
    eng::Resources::SetRoot(dir.string());
    out.ok = eng::Sprites::Check("Art/Fuzz", out.errors);
    if (out.ok != out.errors.empty()) fail("accepted with messages, or refused without one");
    for (auto& e : out.errors)
        if (e.rfind("Art/Fuzz.meta.json: ", 0) != 0 && e.rfind("Art/Fuzz.png: ", 0) != 0) fail("a message that names no file: " + e);
    // Each run loads under the same name, so the sprites are cleared before Get, lest it answer
    // with an earlier input's, and again before the root changes back.
    eng::Sprites::Clear();
    if (const eng::SpriteInfo* info = eng::Sprites::Get("Art/Fuzz")) {
        // Written as "not above 0" so that a NaN fails as well; the second test catches infinity.
        if (!(info->pixelsPerUnit > 0) || !std::isfinite(info->pixelsPerUnit)) fail("pixels per unit not a positive number");
        if (!std::isfinite(info->pivot.x) || !std::isfinite(info->pivot.y)) fail("a pivot that is not finite");
        for (float b : info->border)
            if (!std::isfinite(b) || b < 0) fail("a border that is negative or not finite");
        // A missing image is drawn as the small placeholder, one unit square whatever its pixels per unit.
        if (!info->missing && (info->width > eng::Sprites::kMaxImageSide || info->height > eng::Sprites::kMaxImageSide))
            fail("an image larger than the limit loaded");
    } else {
        fail("no sprite (not even the placeholder)");
    }
    eng::Sprites::Clear();
    eng::Resources::SetRoot(oldRoot);
    return out;
}

CheckOutcome RunCommandLineInput(std::string_view bytes) {
    CheckOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    std::vector<std::string> args;
    size_t start = 0;
    // The test is <= so that the piece after the last NUL counts even when empty: "a\0" gives "a"
    // and "", and an empty input gives one empty argument.
    while (start <= bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    CommandLine cl;
    std::string error;
    out.ok = cl.Parse(args, error);
    if (!out.ok) out.errors.push_back(error);
    if (out.ok != error.empty()) fail("accepted with a message, or refused without one");
    // After a refusal the fields are not looked at, as parsing may have stopped halfway.
    if (!out.ok) return out;
    if (cl.frames < -1 || cl.seed < -1 || cl.monkey < -1 || cl.jitter < -1) fail("a count below its range");
    // Stated as what is allowed, so a NaN fails too. -1 is the one value accepted outside 0 to
    // 1e7.
    if (!(cl.seconds == -1 || (cl.seconds >= 0 && cl.seconds <= 1e7))) fail("seconds out of range");
    if (cl.level < 0 || cl.level > 100000) fail("a level id out of range");
    // A width of 0 skips the size test altogether; with any other width both sides must lie in 16
    // to 16384.
    if (cl.screenW && (cl.screenW < 16 || cl.screenH < 16 || cl.screenW > 16384 || cl.screenH > 16384)) fail("a screen size out of range");
    if (cl.jitter >= 0 && cl.replay.empty()) fail("--jitter accepted without --replay");
    return out;
}

CheckOutcome RunStoredValueInput(std::string_view bytes) {
    CheckOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    // Four bytes an unlock, four the level count of its category, four a clear time's bits.
    char buf[13] = {};
    // Short inputs are filled up with zeros from buf and bytes after the 13th are ignored, so any
    // length is usable.
    std::memcpy(buf, bytes.data(), std::min(bytes.size(), sizeof buf));
    int32_t stored, count;
    float time;
    std::memcpy(&stored, buf, 4);
    std::memcpy(&count, buf + 4, 4);
    // Copying the bits lets the time be any float, including NaN, the infinities and negative
    // values.
    std::memcpy(&time, buf + 8, 4);
    // Negative counts are caught first because % keeps the sign: -5 % 100 is -5. The result is 0
    // to 99.
    count = count < 0 ? 0 : count % 100;  // a category holds fewer than a hundred ids
    // The cast to unsigned comes before the remainder, as a negative char would give a negative
    // category.
    const LevelType t = LevelType(uint8_t(buf[12]) % int(LevelType::None));
    const int read = GameCtrl::SoundUnlock(t, stored, count);
    const int base = LevelTypeBase(t);
    // Reading must settle in one step: a value already made sound has to come back unchanged.
    if (read != GameCtrl::SoundUnlock(t, read, count)) fail("an unlock read back is not sound itself");
    // With count 5, a result is either 0 or lies from base + 1 to base + 6. The next check is the
    // reverse: a stored value already in that span must be returned as it is.
    if (read != 0 && (read <= base || read > base + count + 1)) fail("an unlock outside its category (or locked)");
    if (stored > base && stored <= base + count + 1 && read != stored) fail("a sound unlock was changed");
    const float clear = GameCtrl::SoundClearTime(time);
    if (!std::isfinite(clear) || clear < 0 || clear > GameCtrl::kMaxClearTime) fail("a clear time out of range");
    out.ok = out.problem.empty();
    return out;
}

CheckOutcome RunVersionAnswerInput(std::string_view bytes) {
    CheckOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    const std::string body(bytes);
    bool readable = false;
    // The versions include both ends of int, where a comparison made by subtracting would
    // overflow.
    for (int version : {INT_MIN, -1, 0, 12, 100, INT_MAX}) {
        const versioncheck::Outcome o = versioncheck::Judge(body, version);
        const versioncheck::Outcome again = versioncheck::Judge(body, version);
        if (again.verdict != o.verdict || again.latestVersion != o.latestVersion) fail("the same answer judged twice differs");
        // Worked out from the parsed fields rather than the verdict, so that the checks below can
        // hold one against the other.
        const bool asks = o.data.code == "100" && o.data.result.force_update != "-1";
        // This and the next check cover both directions. If the answer asks for an update with
        // last piece 12, version 0 must be held back, while 12 and 100 must be let in.
        if (o.verdict == versioncheck::Verdict::HoldBack && (!asks || o.latestVersion <= version)) fail("held back without cause");
        if (o.verdict == versioncheck::Verdict::LetIn && asks && o.latestVersion > version) fail("let in although the build is older");
        if (asks && (o.verdict == versioncheck::Verdict::LetIn || o.verdict == versioncheck::Verdict::HoldBack) &&
            o.latestVersion != versioncheck::LastVersionPiece(o.data.result.last_client_version))
            fail("the version piece was read in two ways");
        if (!asks && o.latestVersion != -1) fail("a version piece read from an answer that asks for nothing");
        readable = o.verdict == versioncheck::Verdict::LetIn || o.verdict == versioncheck::Verdict::HoldBack;
    }
    out.ok = readable && out.problem.empty();
    // An unreadable answer is a refusal with a message, not a violation, so problem stays empty.
    if (!readable) out.errors.push_back("not a readable answer");
    return out;
}

}  // namespace fuzzh
