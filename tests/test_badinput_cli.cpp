// `tarvo --validate-assets --assets DIR` on a folder with one bad file: exit 1 and the file's problem
// printed; the same folder without it: exit 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/test_badinput_support.h"

using namespace badinput;

namespace {

// An assets folder with a scene using an engine type, a prefab, a level instancing it and the level's replay.
void WriteGoodAssets(const TempDir& dir) {
    // This file, the prefab, the level and the replay are the four assets that the count lines in
    // the tests rely on. Adding or removing one here changes every expected "4 assets" and "5
    // assets".
    WriteFile(dir.path() / "Scenes/Main.json", R"({"kind": "scene", "objects": [{"name": "Canvas", "layer": "UI", "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "ok", "fontSize": 44}]}]}]})");
    WriteFile(dir.path() / "Prefabs/Good.json", R"({"kind": "prefab", "root": {"name": "Good", "children": [{"name": "Tip"}]}})");
    // The level names the prefab without its extension, so it validates only while
    // Prefabs/Good.json is written to the same folder.
    WriteFile(dir.path() / "WLevel/Level_Good.json",
              R"({"kind": "level", "root": {"name": "Level", "children": [{"prefab": "Prefabs/Good", "name": "G", "pos": [1, 2]}]}})");
    WriteFile(dir.path() / "WLevel/Level_Good.replay", "# fine\n0.5 key down Right\n1 key up Right\n");
}

// Runs the program in validation mode on the folder and hands back its exit code and output for
// the caller to compare. The sanitizer check sits here so that each validation gets it, and being
// an EXPECT it doesn't stop the caller's own checks.
RunResult Validate(const TempDir& dir) {
    auto r = RunTarvo({"--validate-assets", "--assets", dir.path().string()});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    return r;
}

TEST(BadAssetsFolder, AGoodFolderValidates) {
    TempDir dir;
    WriteGoodAssets(dir);
    auto r = Validate(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The whole output is compared, so a stray extra line fails the test as well.
    EXPECT_EQ(r.out, "4 assets checked, 0 problems\n");
}

TEST(BadAssetsFolder, EachBadFileFailsTheValidationNamingItsProblem) {
    // Declared outside the loop so that the link's target exists for as long as the cases run. The
    // target is a well-formed prefab, which leaves its location as the only reason to refuse it.
    TempDir outside;
    WriteFile(outside.path() / "secret.json", R"({"kind": "prefab", "root": {"name": "Secret"}})");
    struct Bad {
        const char* what;
        std::string file;     // below the assets folder
        std::string content;  // empty: a link to a file outside the folder
        // Held without its newline, which the comparison below adds together with the count line.
        std::string problem;  // the line printed
    };
    // Each case adds one file under a name that WriteGoodAssets doesn't use, so the total becomes
    // 4 + 1 = 5. The invalid JSON case expects the parser's own wording and position: the stray
    // brace is the tenth character of the second line. Legend indexes start at 0, so legend[1] is
    // the second entry, which repeats the '#' of the first. The value nested 100000 deep must end
    // in an ordinary message and exit code 1, not in an exhausted stack.
    const std::vector<Bad> cases = {
        {"unknown type", "WLevel/Level_Bad.json", R"({"kind": "level", "root": {"name": "Level", "components": [{"type": "Nope"}]}})",
         "WLevel/Level_Bad.json: object 'Level': component Nope: unknown component type \"Nope\""},
        {"field of a real type misspelt", "Prefabs/Bad.json",
         R"({"kind": "prefab", "root": {"name": "B", "children": [{"name": "T", "components": [{"type": "Text", "fontSise": 4}]}]}})",
         "Prefabs/Bad.json: object 'T': component Text: field 'fontSise': Text has no field \"fontSise\" (did you mean \"fontSize\"?); Text has: "
         "text, fontSize, alignment, lineSpacing, supportRichText, horizontalOverflow, verticalOverflow, resizeTextForBestFit, "
         "resizeTextMinSize, resizeTextMaxSize, outlineWidth, outlineColor, color, raycastTarget, enabled"},
        {"invalid JSON", "Prefabs/Bad.json", "{\"kind\": \"prefab\",\n \"root\": }",
         "Prefabs/Bad.json: invalid JSON: [json.exception.parse_error.101] parse error at line 2, column 10: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"number too large", "Prefabs/Bad.json", R"({"kind": "prefab", "root": {"name": "B", "pos": [1e999, 0]}})",
         "Prefabs/Bad.json: invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"bad replay line", "WLevel/Level_Good2.replay", "0.5 key down Right\n0.4 key up Right\n", "WLevel/Level_Good2.replay:2: times must not go backwards"},
        {"prefab name leaving the folder", "WLevel/Level_Bad.json",
         R"({"kind": "level", "root": {"name": "Level", "children": [{"prefab": "../outside/secret", "name": "S"}]}})",
         "WLevel/Level_Bad.json: object 'S': prefab \"../outside/secret\" could not be loaded: \"../outside/secret\": not a valid resource name"},
        {"palette with a bad entry", "Palettes/Bad.json", R"({"kind": "palette", "legend": ["#=Art/a", "#=Art/b"]})",
         "Palettes/Bad.json: legend[1]: '#' is given twice"},
        {"link leading out of the folder", "Prefabs/Link.json", "", "Prefabs/Link.json: leads out of the assets folder"},
        {"scene instancing itself", "Scenes/Loop.json", R"({"kind": "scene", "objects": [{"name": "A", "prefab": "Scenes/Loop"}]})",
         "Scenes/Loop.json: object 'A': prefab \"Scenes/Loop\" could not be loaded: Scenes/Loop.json: prefab includes itself"},
        {"value nested 100000 deep", "WLevel/Level_Bad.json",
         R"({"kind": "level", "root": {"name": "Level", "layer": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "WLevel/Level_Bad.json: object 'Level': unknown layer (a list)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one bad file from showing up in the next case's output.
        TempDir dir;
        WriteGoodAssets(dir);
        if (c.content.empty()) {
            // create_symlink doesn't make parent folders, so they're made first; for a folder that
            // WriteGoodAssets already filled this does nothing.
            std::filesystem::create_directories((dir.path() / c.file).parent_path());
            std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / c.file);
        } else {
            WriteFile(dir.path() / c.file, c.content);
        }
        auto r = Validate(dir);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        // Comparing the full text also proves that the four good files stay free of complaints
        // beside the bad one.
        EXPECT_EQ(r.out, c.problem + "\n5 assets checked, 1 problem\n");
    }
}

}  // namespace

namespace {

// A good folder plus a few extra files, validated: the printed problems (count line excluded).
std::vector<std::string> ValidationProblems(const std::vector<std::pair<std::string, std::string>>& extra, int& exitCode,
                                            const std::function<void(const TempDir&)>& more = {}) {
    // The folder is built in three steps: the good assets, then the extra files, then the optional
    // callback. The exit code goes out through the reference because the return value carries the
    // problem lines.
    TempDir dir;
    WriteGoodAssets(dir);
    for (auto& [file, content] : extra) WriteFile(dir.path() / file, content);
    // The callback covers what a path and content pair can't express, such as symbolic links. A
    // default-constructed std::function tests false and is skipped.
    if (more) more(dir);
    auto r = Validate(dir);
    exitCode = r.exitCode;
    auto lines = Lines(r.out);
    // The last line is the count. The guard matters when the program printed nothing, since
    // pop_back on an empty vector is undefined.
    if (!lines.empty()) lines.pop_back();
    return lines;
}

// A PNG header naming a size; the pixels are never reached.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end. The 16 bytes are the 8-byte signature, the 4-byte chunk length 13 and the 4-byte
    // chunk name.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    // Bit depth 8, colour type 6 (RGBA) and three zero method bytes complete the 13 bytes
    // announced above: 4 + 4 + 5.
    return s + std::string("\x08\x06\0\0\0", 5);
}

}  // namespace

// What the game would crash on, or read wrongly, is refused by the validator with the file and field named.
TEST(BadAssetsFolder, WhatTheGameCannotRunIsRefusedByName) {
    // Filling in this text would take 5000 fields padded to 100000 characters, 500 million in all,
    // so it has to be refused before it is ever formatted.
    std::string table5000 = "ui_time_value=";
    for (int i = 0; i < 5000; ++i) table5000 += "{0,100000}";
    const std::string english = "ui_ok=OK\nui_time_value={0}s\n";
    // Supplies all four tables because a folder with only some of them is a problem in itself, as
    // the missing table case shows. The good folder has no Language files at all and still passes.
    auto tables = [&](const std::string& englishText, const std::string& spanish) {
        return std::vector<std::pair<std::string, std::string>>{{"Language/English.txt", englishText},
                                                                {"Language/Chinese.txt", english},
                                                                {"Language/ChineseT.txt", english},
                                                                {"Language/Spanish.txt", spanish}};
    };
    struct Bad {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        // In the order printed, without the count line; the comparison is exact.
        std::vector<std::string> problems;
    };
    const std::vector<Bad> cases = {
        {"a scene without objects", {{"Scenes/Empty.json", R"({"kind":"scene","objects":[]})"}}, {"Scenes/Empty.json: a scene needs at least one object"}},
        {"a prefab instance of a level",
         {{"Prefabs/UsesLevel.json", R"({"kind": "prefab", "root": {"name": "P", "children": [{"prefab": "WLevel/Level_Good", "name": "L"}]}})"}},
         {"Prefabs/UsesLevel.json: object 'L': prefab \"WLevel/Level_Good\" could not be loaded: WLevel/Level_Good.json: is a level, not a prefab"}},
        {"sprite meta with text for the pivot", {{"Art/a.meta.json", R"({"pivot": ["a", "b"]})"}},
         {"Art/a.meta.json: field 'pivot': 2 numbers from -100 to 100 expected; ignored"}},
        {"sprite meta with text in the border", {{"Art/b.meta.json", R"({"border": [1, 2, "3", 4]})"}},
         {"Art/b.meta.json: field 'border': 4 numbers from 0 to 4096 expected; ignored"}},
        {"sprite meta that is no object", {{"Art/c.meta.json", "[1]"}}, {"Art/c.meta.json: not a JSON object; sprite settings ignored"}},
        {"an image too large", {{"Art/big.png", PngHeader(20000, 20000)}}, {"Art/big.png: 20000x20000 pixels is larger than 4096x4096"}},
        {"a language table missing", {{"Language/English.txt", english}}, {"Language/Chinese.txt: missing (every language needs its table)",
                                                                          "Language/ChineseT.txt: missing (every language needs its table)",
                                                                          "Language/Spanish.txt: missing (every language needs its table)"}},
        {"an empty table", tables(english, ""), {"Language/Spanish.txt: the language table is empty"}},
        {"a binary table", tables(english, std::string("ui_ok=\0\x01", 8)), {"Language/Spanish.txt: binary data, not a language table"}},
        {"a table with bytes that are not UTF-8", tables(english, "ui_ok=\xC3\x28\n"), {"Language/Spanish.txt:1: not valid UTF-8"}},
        {"a line without =", tables(english, "# fine\n\nui_ok OK\n"), {"Language/Spanish.txt:3: no '=' between a key and its text"}},
        {"a placeholder beyond the arguments", tables(english, "ui_time_value={1}s\n"),
         {"Language/Spanish.txt:1: key 'ui_time_value': not a valid text for 1 argument (placeholders {0} to {0}, alignments up to 1000)"}},
        {"absurd alignments", tables(table5000 + "\n", english),
         {"Language/English.txt:1: key 'ui_time_value': not a valid text for 10 arguments (placeholders {0} to {9}, alignments up to 1000)"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int exitCode = -1;
        // This call must come before the check of exitCode, which it fills in; the starting value
        // of -1 matches no expected code.
        EXPECT_EQ(ValidationProblems(c.files, exitCode), c.problems);
        EXPECT_EQ(exitCode, 1);
    }
    // Their sound counterparts pass.
    int exitCode = -1;
    // These values sit near the refused ones: a pivot of 1.3 lies outside the image but within
    // -100 to 100, and {0,5} is an alignment below 1000. The PNG is again only a header, so a size
    // within the limit is enough to pass.
    EXPECT_TRUE(ValidationProblems({{"Art/a.meta.json", R"({"pivot": [0.5, 1.3], "border": [32, 32, 32, 32], "pixelsPerUnit": 128})"},
                                    {"Art/ok.png", PngHeader(512, 512)}, {"Language/English.txt", english},
                                    {"Language/Chinese.txt", english}, {"Language/ChineseT.txt", english},
                                    {"Language/Spanish.txt", "# a comment\n\nui_ok=Vale\nui_time_value={0,5} s\n"}},
                                   exitCode)
                    .empty());
    EXPECT_EQ(exitCode, 0);
}

TEST(BadAssetsFolder, LinkLoopsAreNamedNotFatal) {
    for (const char* folder : {"Prefabs", "Scenes", "WLevel"}) {
        SCOPED_TRACE(folder);
        int exitCode = -1;
        auto problems = ValidationProblems({}, exitCode, [&](const TempDir& dir) {
            // A link may point at a name that doesn't exist yet, so A can be made before B closes
            // the loop.
            std::filesystem::create_symlink(dir.path() / folder / "B.json", dir.path() / folder / "A.json");
            std::filesystem::create_symlink(dir.path() / folder / "A.json", dir.path() / folder / "B.json");
        });
        EXPECT_EQ(exitCode, 1);
        // ASSERT rather than EXPECT, because the next line indexes the vector.
        ASSERT_EQ(problems.size(), 2u);
        // The text in brackets is the system's own wording for the ELOOP error.
        EXPECT_EQ(problems[0], std::string(folder) + "/A.json: cannot be read (Too many levels of symbolic links)");
    }
}

TEST(BadAssetsFolder, AnEmptyMainSceneIsRefusedAtRunTimeToo) {
    TempDir dir;
    WriteGoodAssets(dir);
    // Replaces the good main scene, leaving the rest of the folder valid.
    WriteFile(dir.path() / "Scenes/Main.json", R"({"kind":"scene","objects":[]})");
    auto r = RunTarvo({"--headless", "--assets", dir.path().string(), "--data-dir", dir / "data", "--frames", "2"});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("a scene needs at least one object"), std::string::npos) << r.err;
}

TEST(BadAssetsFolder, ALinkToASiblingFolderSharingTheNameIsNotFollowed) {
    TempDir dir;
    WriteGoodAssets(dir);
    // Appended to the string, not joined as a path: for a folder /tmp/x this gives /tmp/x_evil.
    // That path begins with the same characters, so a plain prefix comparison would take it for a
    // path inside the folder.
    const std::filesystem::path evil = dir.path().string() + "_evil";
    WriteFile(evil / "x.json", R"({"kind": "prefab", "root": {"name": "X"}})");
    std::filesystem::create_symlink(evil / "x.json", dir.path() / "Prefabs/X.json");
    auto r = Validate(dir);
    // No TempDir owns this folder, so it's removed by hand, and only after the validation, which
    // needs the link's target to exist.
    std::filesystem::remove_all(evil);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Prefabs/X.json: leads out of the assets folder\n5 assets checked, 1 problem\n");
}

// Numbers out of range, outputs that cannot be written and replays that are no files: refused, named.
TEST(BadCommandLine, WhatCannotWorkIsRefusedBeforeTheRun) {
    TempDir dir;
    WriteFile(dir.path() / "good.replay", "0.5 key down Right\n");
    // Opening a FIFO for reading blocks until a writer appears, so the program would hang here
    // unless it checked the file type first.
    mkfifo((dir / "fifo").c_str(), 0600);
    std::filesystem::create_directories(dir.path() / "folder");
    {
        // The inner scope closes the stream, so the file has its full size before any run looks at
        // it.
        std::ofstream big(dir / "big.replay", std::ios::binary);
        // Seeking to 65 MB and writing one byte gives a file above the 64 MB limit without writing
        // all its content.
        big.seekp(std::streamoff(65u << 20));
        big.put('\n');
    }
    struct Case {
        std::vector<std::string> args;
        // In these cases 2 stands for a refused number or replay, and 1 for an output that can't
        // be written.
        int exitCode;
        std::string message;
    };
    // The first number is 2^64, one more than 64 bits can hold, and 1e400 exceeds the largest
    // double. /dev/full opens normally and fails only on writing, so those three cases test errors
    // that appear after the path was accepted.
    const std::vector<Case> cases = {
        {{"--frames", "18446744073709551616"}, 2, "--frames needs a whole number >= 0"},
        {{"--seed", "99999999999999999999"}, 2, "--seed needs a whole number >= 0"},
        {{"--seconds", "1e400"}, 2, "--seconds needs a number of seconds >= 0"},
        {{"--replay", dir / "folder"}, 2, dir / "folder" + ": not a regular file"},
        {{"--replay", dir / "fifo"}, 2, dir / "fifo" + ": not a regular file"},
        {{"--replay", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
        {{"--replay", dir / "big.replay"}, 2, dir / "big.replay" + ": larger than 64 MB; not a replay"},
        {{"--log", dir / "no/such/x.log"}, 1, "--log: cannot write " + dir / "no/such/x.log" + " (no folder " + dir / "no/such" + ")"},
        {{"--trace", dir / "folder"}, 1, "--trace: cannot write " + dir / "folder" + " (it is a folder)"},
        {{"--report", dir / "no/r.json"}, 1, "--report: cannot write " + dir / "no/r.json" + " (no folder " + dir / "no" + ")"},
        {{"--report", "/dev/full"}, 1, "cannot write the report to /dev/full"},
        {{"--trace", "/dev/full"}, 1, "the trace /dev/full is incomplete (a write failed)"},
        {{"--log", "/dev/full", "--debug"}, 1, "the log /dev/full is incomplete (a write failed)"},
    };
    for (auto& c : cases) {
        // Reads two arguments, so each case must give at least an option and its value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless", "--data-dir", dir / "data", "--frames", "3"};
        // The case's arguments go last, so in the --frames case the option appears twice and the
        // bad second value must still be refused.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunTarvo(args);
        EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The same outputs in a real folder are written.
    auto ok = RunTarvo({"--headless", "--data-dir", dir / "data", "--frames", "3", "--log", dir / "x.log", "--debug", "--trace", dir / "t.txt",
                        "--report", dir / "r.json", "--replay", dir / "good.replay"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_FALSE(ReadFile(dir / "x.log").empty());
    // The expected 4 lines belong to the 3 frames requested above; change both together.
    EXPECT_EQ(Lines(ReadFile(dir / "t.txt")).size(), 4u);
    // With exceptions turned off, malformed JSON yields a discarded value that isn't an object, so
    // the check fails instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(dir / "r.json"), nullptr, false).is_object());
}
