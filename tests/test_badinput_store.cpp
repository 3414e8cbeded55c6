// An unreadable store file is set aside once and the game goes on with an empty store; a kill right
// after a write loses nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "fuzz/harness/Harness.h"
#include "tests/test_badinput_support.h"

using namespace badinput;
using eng::Prefs;

namespace {

// Error lines logged while alive.
class ErrorLog {
public:
    ErrorLog() {
        eng::Log::SetSink([this](eng::LogLevel lv, std::string_view m) {
            if (lv == eng::LogLevel::Error) lines.emplace_back(m);
        });
    }
    ~ErrorLog() { eng::Log::SetSink(nullptr); }
    std::vector<std::string> lines;
};

// The bytes of a store written by the game itself.
std::string RealStore() {
    TempDir tmp;
    Prefs::Open(tmp / "prefs.db");
    for (int i = 0; i < 40; ++i) Prefs::SetInt("level_" + std::to_string(i), i);
    Prefs::SetString("userTimeId", "1798000784565429");
    Prefs::Close();
    return ReadFile(tmp.path() / "prefs.db");
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

class BadStore : public ::testing::Test {
protected:
    void TearDown() override { Prefs::Close(); }
    TempDir dir;
    std::string path = dir / "prefs.db";
};

TEST_F(BadStore, AnUnreadableFileIsSetAsideOnceAndTheStoreStartsEmpty) {
    const std::string real = RealStore();
    const size_t pageSize = size_t(uint8_t(real[16])) << 8 | uint8_t(real[17]);
    ASSERT_GE(real.size(), 2 * pageSize);
    std::string badPage = real;
    for (size_t i = pageSize; i < pageSize + 12; ++i) badPage[i] = char(0xA5);  // the second page's header
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text", "this is not a store\n"},
        {"random bytes", RandomBytes(4096, 7)},
        {"store header then random bytes", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 8)},
        {"truncated store", real.substr(0, real.size() / 2 + 100)},
        {"store with a damaged page", badPage},
        {"store declaring a newer file format (read-only)", ReadFile(std::string(TARVO_FUZZ_DIR) + "/regress/store/readonly-write-version.db")},
        {"store whose table has other columns", ReadFile(std::string(TARVO_FUZZ_DIR) + "/regress/store/other-columns.db")},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(dir.path());
        WriteFile(path, bytes);
        {
            ErrorLog log;
            EXPECT_TRUE(Prefs::Open(path));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], "store: " + path + " was unreadable; it was kept as " + path + ".corrupt-1 and a new store was started");
        }
        EXPECT_EQ(Prefs::recoveredFrom(), path + ".corrupt-1");
        EXPECT_TRUE(ReadFile(path + ".corrupt-1") == bytes) << "the file set aside was changed";
        EXPECT_TRUE(Prefs::All().empty());
        Prefs::SetInt("after", 5);
        Prefs::SetString("text", std::string("a\0b", 3));
        Prefs::Close();
        ErrorLog log;
        EXPECT_TRUE(Prefs::Open(path));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(Prefs::recoveredFrom(), "");
        EXPECT_EQ(Prefs::GetInt("after"), 5);
        EXPECT_EQ(Prefs::GetString("text"), std::string("a\0b", 3));
        Prefs::Close();
    }
}

TEST_F(BadStore, ASecondUnreadableFileTakesTheNextName) {
    WriteFile(path, "first");
    Prefs::Open(path);
    Prefs::Close();
    WriteFile(path, "second");
    Prefs::Open(path);
    EXPECT_EQ(Prefs::recoveredFrom(), path + ".corrupt-2");
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), "first");
    EXPECT_EQ(ReadFile(path + ".corrupt-2"), "second");
}

TEST_F(BadStore, ReadableFilesAreKept) {
    // An empty file is a new database; a database of someone else keeps its tables and gets ours.
    WriteFile(path, "");
    ErrorLog log;
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    Prefs::Close();
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x); INSERT INTO other VALUES (42)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    Prefs::SetInt("k", 1);
    Prefs::Close();
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM other", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 42);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// The child opens the store, writes, and kills itself without closing anything.
template <class F>
void InChildKilledAfter(F&& writes) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        writes();
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not die by SIGKILL";
}

TEST_F(BadStore, AKillRightAfterAWriteLosesNothing) {
    Prefs::Close();  // nothing open is shared with the child
    InChildKilledAfter([&] {
        if (!Prefs::Open(path)) _exit(4);
        Prefs::SetInt("coins", 12);
        Prefs::SetFloat("volume", 0.25f);
        Prefs::SetString("userTimeId", "1798000784565429");
        Prefs::DeleteKey("coins");
        Prefs::SetInt("coins", 13);
        Prefs::BeginBatch();
        Prefs::SetInt("level_1", 1);
        Prefs::SetInt("level_2", 1);
        Prefs::EndBatch();
        Prefs::BeginBatch();  // never ended: none of it is stored
        Prefs::SetInt("level_3", 1);
        Prefs::SetInt("coins", 99);
    });
    ErrorLog log;
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    EXPECT_EQ(Prefs::GetInt("coins"), 13);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("userTimeId"), "1798000784565429");
    EXPECT_EQ(Prefs::GetInt("level_1"), 1);
    EXPECT_EQ(Prefs::GetInt("level_2"), 1);
    EXPECT_FALSE(Prefs::HasKey("level_3"));
    Prefs::Close();
    // And again on top of the recovered store: the second kill keeps the first one's values too.
    InChildKilledAfter([&] {
        if (!Prefs::Open(path)) _exit(4);
        Prefs::SetInt("level_3", 1);
    });
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("level_3"), 1);
    EXPECT_EQ(Prefs::GetInt("coins"), 13);
}

TEST_F(BadStore, TarvoStartsOnAGarbageStoreAndKeepsIt) {
    const std::string garbage = RandomBytes(3000, 11);
    WriteFile(path, garbage);
    auto r = RunTarvo({"--headless", "--offline", "--data-dir", dir.path().string(), "--frames", "20", "--report", dir / "report.json"});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountContaining(r.err, "was unreadable"), 1u) << r.err;
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), garbage);
    auto report = nlohmann::json::parse(ReadFile(dir / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 20);
    // The new store took the game's writes and reads back in the next run, which reports nothing.
    auto dump = RunTarvo({"--dump-prefs", "--data-dir", dir.path().string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(CountContaining(dump.err, "unreadable"), 0u) << dump.err;
    auto prefs = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << dump.out;
    EXPECT_TRUE(prefs.contains("userTimeId")) << dump.out;
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-2"));
}

TEST(BadInputRegressions, StoreInputsOfTheFuzzer) {
    const std::map<std::string, std::pair<bool, size_t>> table = {  // set aside, values read
        {"readonly-write-version.db", {true, 0}},
        {"other-columns.db", {true, 0}},
        {"table-name-case.db", {false, 7}},  // the schema names the table "prEfs": still our table
    };
    TempDir tmp;
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/regress/store")) {
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto it = table.find(name);
        ASSERT_NE(it, table.end()) << "no expectation here";
        ++seen;
        auto out = fuzzh::RunStoreInput(ReadFile(e.path()), tmp / "store");
        EXPECT_EQ(out.problem, "");
        EXPECT_EQ(out.setAside, it->second.first);
        EXPECT_EQ(out.entries, it->second.second);
    }
    EXPECT_EQ(seen, table.size());
}

TEST(BadInputRegressions, StoreSeedsOpenAsExpected) {
    const std::map<std::string, std::pair<bool, size_t>> expect = {  // set aside, values read
        {"empty.db", {false, 0}},   {"progress.db", {false, 7}}, {"rollback.db", {false, 2}}, {"many.db", {false, 60}},
        {"zero.db", {false, 0}},    {"text.db", {true, 0}},      {"truncated.db", {true, 0}}};
    TempDir tmp;
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/corpus/store")) {
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto it = expect.find(name);
        ASSERT_NE(it, expect.end()) << "seed without an expectation";
        ++seen;
        auto out = fuzzh::RunStoreInput(ReadFile(e.path()), tmp / "store");
        EXPECT_EQ(out.problem, "");
        EXPECT_EQ(out.setAside, it->second.first);
        EXPECT_EQ(out.entries, it->second.second);
    }
    EXPECT_EQ(seen, expect.size());
}

}  // namespace
