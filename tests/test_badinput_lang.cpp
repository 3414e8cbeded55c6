// Language tables that are not what a translator meant still parse safely and format without a crash.
#include <gtest/gtest.h>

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
