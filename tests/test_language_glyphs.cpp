// Every character of every language table is drawn by one of the game's fonts.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "engine/render/Font.h"

namespace {
// Code points of UTF-8 text (invalid bytes are skipped; the table checker refuses them).
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}
}  // namespace

TEST(LanguageTables, TheFontsDrawEveryCharacterOfEveryTable) {
    for (const char* table : {"Chinese", "ChineseT", "English", "Spanish"}) {
        std::string text = testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Language/" + table + ".txt");
        ASSERT_FALSE(text.empty()) << table;
        std::set<uint32_t> missing;
        for (uint32_t cp : CodePoints(text))
            if (cp >= 0x20 && cp != 0x7F && eng::Fonts::Coverage(cp) < 0) missing.insert(cp);
        EXPECT_TRUE(missing.empty()) << table << ": " << missing.size() << " characters without a glyph, e.g. U+" << std::hex
                                     << (missing.empty() ? 0 : *missing.begin());
    }
}
