#pragma once
// One run of each outside-input reader on arbitrary bytes, with the invariants checked. Shared by the
// libFuzzer targets (fuzz/fuzz_*.cpp) and by the regression tests that replay inputs they found.
// Every function returns the violated invariant as text, or an empty string when all held.
#include <string>
#include <string_view>
#include <vector>

namespace fuzzh {

// Registers the probe component types ("Probe", "ProbeChild", "ProbeTarget", "ProbeAbstract") and the
// enum "ProbeMode": fields and bindable operations of every kind the registry supports. Idempotent.
void RegisterProbeTypes();

// An assets folder (made once per process, below the system temp folder) with probe prefabs:
// "Prefabs/Probe", "Prefabs/Nested" (instances Probe), "Prefabs/Loop" (instances itself),
// "Prefabs/LoopA"/"Prefabs/LoopB" (instance each other), "Prefabs/Broken" (bad JSON), a link leading out
// of the folder ("Prefabs/Outside"), the tile palettes "Palettes/Probe" (good) and "Palettes/Broken" (a bad
// entry), and a copy of the game's own prefabs and palettes.
const std::string& ProbeAssetsDir();

struct AssetOutcome {
    bool built = false;
    std::vector<std::string> errors;
    std::string problem;  // violated invariant, empty when none
};
// Writes `bytes` as "Fuzz/Input.json" in the probe assets folder and loads it in a fresh world; a tree that
// loads is copied, its events fired, and (when it holds only probe components) woken and run for a few frames.
AssetOutcome RunAssetInput(std::string_view bytes);

struct ReplayOutcome {
    bool ok = false;
    size_t events = 0;
    std::vector<std::string> errors;
    std::string problem;
};
// Parses `text` as "fuzz.replay" with the controls left, right and jump, then plays the events.
ReplayOutcome RunReplayInput(std::string_view text);

struct StoreOutcome {
    bool setAside = false;  // the file was found unreadable and renamed
    bool unwritable = false;  // the file reads but takes no writes: kept as it is, progress in memory
    size_t entries = 0;     // values read from the file (the ones that still read, when it was set aside)
    std::string problem;
};
// Writes `bytes` as the store file in `dir` (emptied first), opens it, then checks that the store takes
// writes that read back after reopening (or, for a file that takes no writes, that it keeps its bytes).
StoreOutcome RunStoreInput(std::string_view bytes, const std::string& dir);

struct LanguageOutcome {
    size_t entries = 0;
    std::string problem;
};
// Parses `bytes` as a language table, then formats every text with three arguments.
LanguageOutcome RunLanguageInput(std::string_view bytes);

struct CheckOutcome {
    bool ok = false;  // accepted with no message
    std::vector<std::string> errors;
    std::string problem;
};
// Writes `bytes` as "Art/Fuzz.meta.json" (and, when they start as a PNG, also as "Art/Fuzz.png") in a
// scratch assets folder, checks them as the validator does and loads the sprite as the renderer does:
// refused exactly when there are messages, each naming the file; what loads has finite settings in range.
CheckOutcome RunSpriteInput(std::string_view bytes);
// Splits `bytes` at NUL bytes into arguments and parses them as tarvo's command line: refused exactly
// when there is a message; accepted numbers are within their ranges.
CheckOutcome RunCommandLineInput(std::string_view bytes);
// Reads the bytes as stored values (an unlock of each category, a clear time) through the readers of
// stored progress: every value read is a sound one.
CheckOutcome RunStoredValueInput(std::string_view bytes);
// Judges the bytes as the store's answer to the version check, for build versions from the lowest to
// the highest: only a readable answer is accepted, and a build is held back only when the answer's
// code is "100", its update is not "-1" and its last version piece is above the build's.
CheckOutcome RunVersionAnswerInput(std::string_view bytes);

}  // namespace fuzzh
