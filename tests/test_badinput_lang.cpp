// Language tables that are not what a translator meant still parse safely and format without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/Util.h"
#include "fuzz/harness/Harness.h"

TEST(BadInputLanguage, OddTablesParseWithTheirInvariants) {
    struct Case {
        const char* text;
        size_t entries;
    } cases[] = {
        {"a=b\n", 1},
        {"no equals sign\n\n\n", 0},
        {"k = v = w\n", 1},              // split at the first "="
        {"=nothing\n", 1},               // an empty key is kept (no text asks for it)
        {"a=1\na=2\n", 1},               // a repeated key does not stop the loading
        {"f={0} {1} { } {9}\n", 1},      // stray braces and a missing argument
        {"\xEF\xBB\xBFx=y\r\nz=\\n\r\n", 2},  // byte-order mark, CRLF, an escaped line break
        {"\xff\xfe=\x80\n", 1},          // bytes that are not UTF-8
    };
    for (auto& c : cases) {
        auto r = fuzzh::RunLanguageInput(c.text);
        EXPECT_TRUE(r.problem.empty()) << c.text << ": " << r.problem;
        EXPECT_EQ(r.entries, c.entries) << c.text;
    }
}

// Alignments that ask for absurd sizes are refused when formatting: the text comes back unchanged.
TEST(BadInputLanguage, AbsurdAlignmentsAreBoundedWhenFormatting) {
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "{0,100000}";
    std::string manySmall;
    for (int i = 0; i < 100; ++i) manySmall += "{0,1000}";
    struct Case {
        std::string format;
        bool formats;
    } cases[] = {{"{0,1000}", true}, {"{0,-1000}", true}, {"{0,1001}", false}, {"{0,100000}", false}, {many, false},
                 {manySmall, false} /* 100 kB of padding: beyond the longest text */, {"{0,5}s", true}};
    for (auto& c : cases) {
        std::string out;
        EXPECT_EQ(Util::TryFormat(c.format, {"7"}, out), c.formats) << c.format.substr(0, 40);
        if (c.formats) EXPECT_LE(out.size(), Util::kMaxFormatted);
        EXPECT_EQ(Util::Format(c.format, {"7"}).size(), c.formats ? out.size() : c.format.size());
    }
}

// The inputs of the smaller fuzz targets hold their invariants, and are accepted or refused as noted.
TEST(BadInputRegressions, SpriteCommandLineAndStoredValueSeeds) {
    const std::map<std::string, bool> accepted = {
        {"sprite/border.json", true},          {"sprite/pivot.json", true},   {"sprite/pivot-text.json", false},
        {"sprite/huge-ppu-no-image.json", true},  // no picture: the small placeholder, one unit square
        {"cli/frames-overflow", false},        {"cli/screen", true},          {"values/minus5-inf", true},
        {"values/40000000-1e30", true},
    };
    size_t seen = 0;
    for (const char* target : {"sprite", "cli", "values"}) {
        for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/corpus/" + target)) {
            const std::string name = std::string(target) + "/" + e.path().filename().string();
            SCOPED_TRACE(name);
            auto it = accepted.find(name);
            ASSERT_NE(it, accepted.end()) << "seed without an expectation";
            ++seen;
            std::ifstream f(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            auto r = std::string(target) == "sprite" ? fuzzh::RunSpriteInput(bytes)
                     : std::string(target) == "cli"  ? fuzzh::RunCommandLineInput(bytes)
                                                     : fuzzh::RunStoredValueInput(bytes);
            EXPECT_EQ(r.problem, "");
            EXPECT_EQ(r.ok, it->second);
        }
    }
    EXPECT_EQ(seen, accepted.size());
}
