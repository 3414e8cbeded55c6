// The persistent key-value store.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/store/Prefs.h"

using eng::Prefs;

TEST(Store, TypedValuesWithDefaultsPersistAcrossReopen) {
    testsupport::TempDir d;
    std::string path = d.File("prefs.db");
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("CurGameLevelEasy", 1), 1);
    Prefs::SetInt("CurGameLevelEasy", 5);
    Prefs::SetFloat("cleartime1", 12.34f);
    Prefs::SetString("userTimeId", "17982200000001");
    Prefs::SetString("empty", "");
    EXPECT_EQ(Prefs::GetFloat("CurGameLevelEasy", -1), -1);  // another type reads as the default
    EXPECT_EQ(Prefs::GetString("cleartime1", "d"), "d");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("CurGameLevelEasy", 1), 5);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("cleartime1"), 12.34f);
    EXPECT_EQ(Prefs::GetString("userTimeId"), "17982200000001");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    Prefs::DeleteKey("empty");
    EXPECT_FALSE(Prefs::HasKey("empty"));
    Prefs::BeginBatch();
    for (int i = 1; i <= 217; ++i) Prefs::SetInt("LEVEL_STAR_" + std::to_string(i), 0);
    Prefs::EndBatch();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(Prefs::HasKey("LEVEL_STAR_217"));
    EXPECT_EQ(Prefs::All().size(), 220u);
    Prefs::Close();
}

TEST(Store, AGarbageFileIsSetAsideAndReplaced) {
    testsupport::TempDir d;
    std::string path = d.File("prefs.db");
    testsupport::WriteFile(path, std::string(5000, 'x'));
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), path + ".corrupt-1");
    EXPECT_EQ(testsupport::ReadFile(path + ".corrupt-1"), std::string(5000, 'x'));  // kept, not deleted
    Prefs::SetInt("a", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_TRUE(Prefs::recoveredFrom().empty());
    Prefs::Close();
}

TEST(Store, DumpIsOneJsonObject) {
    testsupport::TempDir d;
    ASSERT_TRUE(Prefs::Open(d.File("p.db")));
    Prefs::SetInt("b", 2);
    Prefs::SetString("a", "x\"y");
    EXPECT_EQ(Prefs::DumpJson(), "{\n  \"a\": \"x\\\"y\",\n  \"b\": 2\n}");
    Prefs::Close();
}
