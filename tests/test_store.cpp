// The persistent key-value store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include "TestSupport.h"
#include "engine/store/Prefs.h"

using eng::Prefs;

// Drives the Prefs key-value store through its static calls on files in a temporary directory, and
// checks the float format in the SQLite file itself. Prefs has one open store at a time for the
// whole process, so each test opens its own file and closes it at the end. What must last is
// checked after a Close and a new Open, because before that a read would not prove that the value
// reached the file.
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
    // The 217 stars plus CurGameLevelEasy, cleartime1 and userTimeId; the key deleted above must
    // not come back.
    EXPECT_EQ(Prefs::All().size(), 220u);
    Prefs::Close();
}

TEST(Store, AGarbageFileIsSetAsideAndReplaced) {
    testsupport::TempDir d;
    std::string path = d.File("prefs.db");
    // Not an SQLite file. Open must still succeed, by moving this one aside and starting a new
    // store under the same name.
    testsupport::WriteFile(path, std::string(5000, 'x'));
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), path + ".corrupt-1");
    EXPECT_EQ(testsupport::ReadFile(path + ".corrupt-1"), std::string(5000, 'x'));  // kept, not deleted
    Prefs::SetInt("a", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // Describes the latest Open only: a normal reopen clears the name of the file set aside
    // earlier.
    EXPECT_TRUE(Prefs::recoveredFrom().empty());
    Prefs::Close();
}

TEST(Store, DumpIsOneJsonObject) {
    testsupport::TempDir d;
    ASSERT_TRUE(Prefs::Open(d.File("p.db")));
    Prefs::SetInt("b", 2);
    Prefs::SetString("a", "x\"y");
    // Keys come out sorted, not in the order they were set, the quote inside the string is
    // escaped, and there is no newline at the end.
    EXPECT_EQ(Prefs::DumpJson(), "{\n  \"a\": \"x\\\"y\",\n  \"b\": 2\n}");
    Prefs::Close();
}

// A float is kept as its own short decimal, not as its binary widening: a clear time of 6.77 reads
// 6.77 from the file and from the dump, and the same float comes back after a reopen.
TEST(Store, FloatsAreStoredAsTheirShortDecimal) {
    struct Case {
        float value;
        const char* decimal;
    };
    // Widened to double, 6.77f is about 6.76999998, so a plain cast on the way into the file would
    // fail the comparison below.
    const Case cases[] = {{6.77f, "6.77"}, {12.3f, "12.3"}, {0.01f, "0.01"}, {99.99f, "99.99"}, {150.0f, "150"}, {-2.5f, "-2.5"}};
    testsupport::TempDir d;
    std::string path = d.File("prefs.db");
    ASSERT_TRUE(Prefs::Open(path));
    for (const Case& c : cases) Prefs::SetFloat(std::string("t") + c.decimal, c.value);
    std::string dump = Prefs::DumpJson();
    // Closed before the file is opened a second time, so that the direct read sees all that was
    // written.
    Prefs::Close();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &q, nullptr), SQLITE_OK);
    for (const Case& c : cases) {
        std::string key = std::string("t") + c.decimal;
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(q);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the
        // life of this pass's key.
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << key;
        // Compared exactly: the column must hold the double nearest to the decimal text.
        EXPECT_EQ(sqlite3_column_double(q, 0), std::strtod(c.decimal, nullptr)) << key;
        // A whole float is dumped with ".0", so 150 appears as 150.0 while an integer stays bare.
        EXPECT_NE(dump.find("\"" + key + "\": " + c.decimal + (std::string(c.decimal).find('.') == std::string::npos ? ".0" : "")),
                  std::string::npos)
            << dump;
    }
    sqlite3_finalize(q);
    sqlite3_close(db);

    ASSERT_TRUE(Prefs::Open(path));
    // Exact equality again: the short decimal has enough digits to give back the same float.
    for (const Case& c : cases) EXPECT_EQ(Prefs::GetFloat(std::string("t") + c.decimal), c.value) << c.decimal;
    Prefs::Close();
}

// A host that copies the store file elsewhere (the browser build) copies it when this count moved:
// each way of changing the file must move it, and reads must not (they would copy for nothing).
TEST(Store, EveryChangeOfTheFileMovesTheChangeCount) {
    testsupport::TempDir d;
    ASSERT_TRUE(Prefs::Open(d.File("prefs.db")));
    // Gives the DeleteKey case something to remove, as deleting a missing key does not count as a
    // change.
    Prefs::SetInt("seed", 1);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*run)();
        bool changes;
    };
    // All cases run in order on the same store: DeleteKey needs the seed, so it has to stay ahead
    // of DeleteAll.
    const Case cases[] = {
        {"SetInt", [] { Prefs::SetInt("CurGameLevelEasy", 2); }, true},
        {"SetFloat", [] { Prefs::SetFloat("cleartime1", 3.5f); }, true},
        {"SetString", [] { Prefs::SetString("systemLanguage", "English"); }, true},
        {"DeleteKey", [] { Prefs::DeleteKey("seed"); }, true},
        {"a batch", [] { Prefs::BeginBatch(); Prefs::SetInt("LEVEL_STAR_1", 1); Prefs::EndBatch(); }, true},
        {"DeleteAll", [] { Prefs::DeleteAll(); }, true},
        {"reads", [] { (void)Prefs::GetInt("CurGameLevelEasy"); (void)Prefs::HasKey("x"); (void)Prefs::All(); }, false},
        {"removing a missing key", [] { Prefs::DeleteKey("never-stored"); }, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = Prefs::fileChanges();
        c.run();
        // Checks only whether the count moved, not by how much, so a batch may add any number.
        EXPECT_EQ(Prefs::fileChanges() != before, c.changes) << c.what;
    }
    Prefs::Close();
    // The file is made on opening: that is a change too.
    const uint64_t before = Prefs::fileChanges();
    // The count was read with no store open, and it carries on from one file to the next instead
    // of starting again.
    ASSERT_TRUE(Prefs::Open(d.File("other.db")));
    EXPECT_NE(Prefs::fileChanges(), before);
    Prefs::Close();
}
