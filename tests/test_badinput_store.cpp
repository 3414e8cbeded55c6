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
#include <thread>
#include <functional>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/Localization.h"
#include "fuzz/harness/Harness.h"
#include "tests/test_badinput_support.h"

using namespace badinput;
using eng::Prefs;

namespace {

// Error lines logged while alive.
class ErrorLog {
public:
    // The sink keeps a pointer to this object, so the object must stay where it was built.
    // Messages below or above Error are dropped, and the text is copied because the view need not
    // outlive the call.
    ErrorLog() {
        eng::Log::SetSink([this](eng::LogLevel lv, std::string_view m) {
            if (lv == eng::LogLevel::Error) lines.emplace_back(m);
        });
    }
    // Removing the sink keeps later log calls from writing into a destroyed object. It also means
    // that two of these must not overlap, as the end of one would silence the other.
    ~ErrorLog() { eng::Log::SetSink(nullptr); }
    std::vector<std::string> lines;
};

// The bytes of a store written by the game itself.
std::string RealStore() {
    // Prefs is one store for the whole process, so this may run only while no other store is open.
    // Forty levels and a string are meant to need more than one database page, which the caller
    // asserts.
    TempDir tmp;
    Prefs::Open(tmp / "prefs.db");
    for (int i = 0; i < 40; ++i) Prefs::SetInt("level_" + std::to_string(i), i);
    Prefs::SetString("userTimeId", "1798000784565429");
    Prefs::Close();
    return ReadFile(tmp.path() / "prefs.db");
}

// The standard fixes the output of mt19937 for a given seed, so a failing case gets the same bytes
// on every run. The cast keeps the low 8 bits of each number.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

// Fixture that gives each test its own folder and store path. Prefs itself is static and outlives
// a test, so it has to be closed between them.
class BadStore : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, and before the folder member is destroyed.
    // Many tests have already closed the store by then, so Close must accept a second call.
    void TearDown() override { Prefs::Close(); }
    TempDir dir;
    // Has to stay below dir, as members are initialised in the order of their declaration.
    std::string path = dir / "prefs.db";
};

// Indexing by key makes comparisons independent of the order in which the store lists its rows.
std::map<std::string, Prefs::Value> ValuesOf(const std::vector<Prefs::Entry>& entries) {
    std::map<std::string, Prefs::Value> m;
    for (auto& e : entries) m[e.key] = e.value;
    return m;
}

// Each case damages a store, opens it, and checks the log line, the notice, the file set aside and
// the values rescued; then it writes and reopens, to prove that the new store is an ordinary one.
TEST_F(BadStore, AnUnreadableFileIsSetAsideOnceAndWhatStillReadsIsKept) {
    const std::string real = RealStore();
    std::map<std::string, Prefs::Value> original;
    {
        // The reference values are read back through Prefs from an undamaged copy, so they have
        // the same form as the values rescued later.
        TempDir tmp;
        WriteFile(tmp / "prefs.db", real);
        Prefs::Open(tmp / "prefs.db");
        original = ValuesOf(Prefs::All());
        Prefs::Close();
    }
    // The SQLite header stores the page size in bytes 16 and 17, high byte first: 0x10 0x00 gives
    // 16 << 8 | 0 = 4096. The uint8_t casts keep a byte of 0x80 or more from turning negative.
    const size_t pageSize = size_t(uint8_t(real[16])) << 8 | uint8_t(real[17]);
    // The edits below reach into page two, up to offset pageSize + 17.
    ASSERT_GE(real.size(), 2 * pageSize);
    std::string badPage = real, fewBytes = real;
    // Page one holds the file header and the schema, so damage from pageSize on leaves the file
    // recognisable as a database. With 4096-byte pages this changes offsets 4096 to 4107.
    for (size_t i = pageSize; i < pageSize + 12; ++i) badPage[i] = char(0xA5);  // the second page's header
    // Starts 10 bytes into the page, so the page's first bytes, which tell its type, stay as they
    // were.
    for (size_t i = pageSize + 10; i < pageSize + 18; ++i) fewBytes[i] = char(0x5A);  // 8 bytes inside it
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text", "this is not a store\n"},
        {"random bytes", RandomBytes(4096, 7)},
        {"store header then random bytes", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 8)},
        {"truncated store", real.substr(0, real.size() / 2 + 100)},
        {"store with a damaged page", badPage},
        {"store with 8 damaged bytes", fewBytes},
        {"store whose table has other columns", ReadFile(std::string(TARVO_FUZZ_DIR) + "/regress/store/other-columns.db")},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A .corrupt-1 left by the case before would push this one to .corrupt-2. The folder
        // itself goes too, so WriteFile is relied on to make it again.
        std::filesystem::remove_all(dir.path());
        WriteFile(path, bytes);
        std::map<std::string, Prefs::Value> kept;
        {
            ErrorLog log;
            // True although the file was unreadable: the result says that a store taking writes is
            // open, and the new one is.
            EXPECT_TRUE(Prefs::Open(path));
            kept = ValuesOf(Prefs::All());
            ASSERT_EQ(log.lines.size(), 1u);
            // The message depends on what was rescued. With 3 values it ends in "and the 3 values
            // that still read were copied into a new store".
            const std::string tail = kept.empty() ? " and a new store was started"
                                                  : " and the " + std::to_string(kept.size()) + " values that still read were copied into a new store";
            EXPECT_EQ(log.lines[0], "store: " + path + " was unreadable; it was kept as " + path + ".corrupt-1" + tail);
        }
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::SetAside);
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::None) << "the player is told once";
        EXPECT_EQ(Prefs::recoveredFrom(), path + ".corrupt-1");
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadFile(path + ".corrupt-1") == bytes) << "the file set aside was changed";
        for (auto& [k, v] : kept) {  // only values the store really had, unchanged
            auto it = original.find(k);
            ASSERT_NE(it, original.end()) << "a value that never was: " << k;
            EXPECT_TRUE(it->second == v) << k;
        }
        Prefs::SetInt("after", 5);
        // The explicit length of 3 carries the zero byte along; built from the literal alone, the
        // string would end after "a". It checks that text is stored by length.
        Prefs::SetString("text", std::string("a\0b", 3));
        Prefs::Close();
        // Created only now, after the scope of the first log has ended, because that one's
        // destructor would have removed this sink.
        ErrorLog log;
        EXPECT_TRUE(Prefs::Open(path));
        EXPECT_TRUE(log.lines.empty());
        // Every Open starts afresh here: the name from the earlier recovery must not linger after
        // a clean one.
        EXPECT_EQ(Prefs::recoveredFrom(), "");
        EXPECT_EQ(Prefs::GetInt("after"), 5);
        EXPECT_EQ(Prefs::GetString("text"), std::string("a\0b", 3));
        for (auto& [k, v] : kept) EXPECT_TRUE(Prefs::HasKey(k)) << "a value copied from the damaged store was lost: " << k;
        Prefs::Close();
    }
}

// The first Open leaves a new store at path, which is then overwritten with "second". As
// .corrupt-1 is taken, the next free number is used and the earlier file is not replaced.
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
    // SQLite treats a file of zero bytes as an empty database, so there is nothing to set aside.
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    Prefs::Close();
    std::filesystem::remove(path);
    // Built with plain SQLite calls so that the file has a table Prefs knows nothing of, and
    // closed before Prefs opens it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x); INSERT INTO other VALUES (42)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    Prefs::SetInt("k", 1);
    Prefs::Close();
    // The one log spans both opens, so neither the empty file nor the foreign database may cause
    // an error line.
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM other", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 42);
    // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while a prepared
    // statement is left.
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
        // SIGKILL cannot be caught, so no destructor, exit handler or Close runs in the child.
        // What the parent finds is only what each write had already put in the file.
        raise(SIGKILL);
        // Reached only if raise fails; the parent then sees a normal exit and its last check
        // fails.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Also catches the child's _exit(4) for a store that did not open, since that is an exit and
    // not a signal. An ASSERT here returns from this helper only.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not die by SIGKILL";
}

TEST_F(BadStore, AKillRightAfterAWriteLosesNothing) {
    Prefs::Close();  // nothing open is shared with the child
    InChildKilledAfter([&] {
        // The child leaves with _exit instead of a test assertion, because it is a copy of the
        // test process and must not go on to run or report tests itself.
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
    // The killed child never closed the store, yet this open must succeed without an error line or
    // a recovery.
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Prefs::recoveredFrom(), "");
    // The writes in order were 12, a delete, 13, and 99 in the batch that never ended, so 13 is
    // the last one that counts.
    EXPECT_EQ(Prefs::GetInt("coins"), 13);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("userTimeId"), "1798000784565429");
    EXPECT_EQ(Prefs::GetInt("level_1"), 1);
    EXPECT_EQ(Prefs::GetInt("level_2"), 1);
    EXPECT_FALSE(Prefs::HasKey("level_3"));
    // Closed before the next fork, since SQLite connections must not be carried over into a child
    // process.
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
    // The whole program has to start, run its 20 frames and exit with 0 on a store of random
    // bytes.
    auto r = RunTarvo({"--headless", "--offline", "--data-dir", dir.path().string(), "--frames", "20", "--report", dir / "report.json"});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountContaining(r.err, "was unreadable"), 1u) << r.err;
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), garbage);
    // With exceptions switched off, bad JSON yields a discarded value, which the is_object check
    // turns into an ordinary test failure.
    auto report = nlohmann::json::parse(ReadFile(dir / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 20);
    // The new store took the game's writes and reads back in the next run, which reports nothing.
    auto dump = RunTarvo({"--dump-prefs", "--data-dir", dir.path().string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(CountContaining(dump.err, "unreadable"), 0u) << dump.err;
    auto prefs = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << dump.out;
    // The random bytes held no such key, so it can only have come from the first run and shows
    // that the new store took writes.
    EXPECT_TRUE(prefs.contains("userTimeId")) << dump.out;
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-2"));
}

TEST(BadInputRegressions, StoreInputsOfTheFuzzer) {
    // What the harness must report for one file: whether it was set aside, whether it took no
    // writes, and how many values could be read.
    struct Expect {
        bool setAside, unwritable;
        size_t entries;
    };
    const std::map<std::string, Expect> table = {
        {"readonly-write-version.db", {true, false, 59}},  // damaged too: the 59 sound rows are copied
        {"other-columns.db", {true, false, 0}},
        {"extra-not-null-column.db", {true, false, 0}},  // key, TEXT, type, value: writes would all fail
        {"table-name-case.db", {false, false, 7}},  // the schema names the table "prEfs": still our table
    };
    TempDir tmp;
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/regress/store")) {
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto it = table.find(name);
        // Together with the count at the end this matches folder and table exactly: a file without
        // an entry stops here, and an entry without a file leaves seen too small.
        ASSERT_NE(it, table.end()) << "no expectation here";
        ++seen;
        // All inputs go through the same scratch path, one after another.
        auto out = fuzzh::RunStoreInput(ReadFile(e.path()), tmp / "store");
        EXPECT_EQ(out.problem, "");
        EXPECT_EQ(out.setAside, it->second.setAside);
        EXPECT_EQ(out.unwritable, it->second.unwritable);
        EXPECT_EQ(out.entries, it->second.entries);
    }
    EXPECT_EQ(seen, table.size());
}

TEST(BadInputRegressions, StoreSeedsOpenAsExpected) {
    // Empty results come in two kinds. "empty.db" and "zero.db" open as stores with no values,
    // while "text.db" and "truncated.db" are set aside and yield none.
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

namespace {

// A second connection, as another program would hold the store.
class OtherProgram {
public:
    // The open is not checked here; a failure shows at the first Exec, whose result the tests
    // assert.
    explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    // Closing rolls back a transaction still open, so the lock is released even when an ASSERT
    // leaves the test before COMMIT.
    ~OtherProgram() { sqlite3_close(db_); }
    // Each call uses the same connection, so a transaction begun in one call holds its lock until
    // a later call commits it.
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// Leaves a closed store with level_1 = 1 up to level_17 = 17; the tests rely on this count and on
// these values.
void WriteProgress(const std::string& path) {
    Prefs::Open(path);
    for (int i = 1; i <= 17; ++i) Prefs::SetInt("level_" + std::to_string(i), i);
    Prefs::Close();
}

}  // namespace

// A store that reads but cannot be written now is never set aside: its values are used, the player is
// told once, and what the game writes meanwhile reaches the file when it takes writes again.
TEST_F(BadStore, AStoreThatCannotBeWrittenNowIsKeptAndCaughtUpLater) {
    WriteProgress(path);
    const std::string before = ReadFile(path);
    {
        OtherProgram other(path);
        // Keeps every other connection from writing until the COMMIT at the end of this block.
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        ErrorLog log;
        // False means that writes do not reach the file now, not that the values are missing: the
        // 17 levels are still read and used.
        EXPECT_FALSE(Prefs::Open(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is locked by another program"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("17 values read"), std::string::npos) << log.lines[0];
        EXPECT_EQ(Prefs::recoveredFrom(), "");
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
        EXPECT_EQ(Prefs::GetInt("level_17"), 17) << "the store's values are used";
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::NotSaved);
        // Held in memory for now. Reads must see it at once, and the file gets it once
        // RetryPending succeeds.
        Prefs::SetInt("level_18", 18);
        EXPECT_EQ(Prefs::GetInt("level_18"), 18);
        EXPECT_FALSE(Prefs::RetryPending()) << "the lock is still held";
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // retries wait a little between tries
    EXPECT_TRUE(Prefs::RetryPending());
    // Written after the catch-up, to show that the session is back to normal saving.
    Prefs::SetInt("level_19", 19);
    Prefs::Close();
    // Reopening drops what was in memory, so the values below come from the file: level_1 from
    // before the lock, level_18 from during it and level_19 from after it.
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("level_1"), 1);
    EXPECT_EQ(Prefs::GetInt("level_18"), 18);
    EXPECT_EQ(Prefs::GetInt("level_19"), 19);
    EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::None);
}

TEST_F(BadStore, WritesRefusedMidSessionAreKeptAndWrittenWhenTheStoreTakesThem) {
    WriteProgress(path);
    // Unlike the test before, the store opens normally and the lock comes only afterwards.
    ASSERT_TRUE(Prefs::Open(path));
    {
        OtherProgram other(path);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        ErrorLog log;
        // Sixteen refused writes to one key. Only the last value, 16, has to survive, and all of
        // them together with the batch may log a single line.
        for (int i = 0; i < 16; ++i) Prefs::SetInt("wins", i + 1);
        Prefs::BeginBatch();
        Prefs::SetInt("stars", 3);
        Prefs::EndBatch();
        EXPECT_EQ(log.lines.size(), 1u) << "one line, not one per write";
        EXPECT_EQ(Prefs::GetInt("wins"), 16);
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::NotSaved);
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::None);
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    // Expected to succeed at once: no retry has failed in this test, so there is no wait as in the
    // one before.
    EXPECT_TRUE(Prefs::RetryPending());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("wins"), 16);
    EXPECT_EQ(Prefs::GetInt("stars"), 3);
    EXPECT_EQ(Prefs::GetInt("level_17"), 17);
}

TEST_F(BadStore, FilesThatReadButTakeNoWritesAreNeverSetAside) {
    // make prepares the file at path and returns whether the condition really holds; the loop
    // skips the case if it does not.
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the condition cannot be made here (root ignores modes)
        std::string shown;           // in the one line logged
    };
    const std::vector<Case> cases = {
        {"a store declaring a newer file format", [&] {
             WriteProgress(path);
             std::string bytes = ReadFile(path);
             // Byte 18 of the SQLite header is the write version, where 1 and 2 are the known
             // values. The read version in byte 19 is left alone, so the file can still be read.
             bytes[18] = 3;  // the write version: a version of the format this SQLite cannot write
             WriteFile(path, bytes);
             return true;
         }, "cannot be written"},
        {"a store of mode 0444", [&] {
             WriteProgress(path);
             std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
             // Root may write whatever the mode says, so the case would prove nothing there.
             return geteuid() != 0;
         }, "cannot be written"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        if (!c.make()) continue;
        // Taken after make has altered the file and before Prefs sees it, so the comparison at the
        // end covers only what Prefs did.
        const std::string bytes = ReadFile(path);
        ErrorLog log;
        EXPECT_FALSE(Prefs::Open(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.shown), std::string::npos) << log.lines[0];
        EXPECT_EQ(Prefs::recoveredFrom(), "");
        EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::NotSaved);
        Prefs::SetInt("new", 1);
        EXPECT_EQ(Prefs::GetInt("new"), 1);
        // Close is part of the check: the value kept in memory must not reach the file on the way
        // out.
        Prefs::Close();
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
        EXPECT_TRUE(ReadFile(path) == bytes) << "the file was changed";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

// A path below a plain file can be neither opened nor created. The fault lies with the folder, so
// the message names the folder, and values still work in memory for the session.
TEST_F(BadStore, ADataFolderThatIsAFileIsNamedAndNothingIsRenamed) {
    WriteFile(dir / "data", "a file, not a folder");
    const std::string inside = dir / "data/prefs.db";
    ErrorLog log;
    EXPECT_FALSE(Prefs::Open(inside));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "store: the data folder " + (dir / "data") + " is not a folder and cannot be made one; progress is kept in memory only");
    EXPECT_EQ(ReadFile(dir / "data"), "a file, not a folder");
    EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::NotSaved);
    Prefs::SetInt("k", 2);
    EXPECT_EQ(Prefs::GetInt("k"), 2);
}

TEST_F(BadStore, AnUnreadableFileThatCannotBeSetAsideIsSaidSoTruthfully) {
    if (geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
    WriteFile(path, "this is not a store\n");
    // Without write permission on the folder the file can be read but not renamed, and no new
    // store can be created beside it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ErrorLog log;
    EXPECT_FALSE(Prefs::Open(path));
    // Put back right after the call and before any ASSERT, so that an early return does not leave
    // a folder that cannot be cleaned up.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("could not be set aside"), std::string::npos) << log.lines[0];
    // The usual wording would claim a copy that does not exist, so it must not appear in this
    // case.
    EXPECT_EQ(log.lines[0].find("was kept as"), std::string::npos) << log.lines[0];
    EXPECT_EQ(ReadFile(path), "this is not a store\n");
    EXPECT_EQ(Prefs::TakeNotice(), Prefs::Notice::NotSaved);
}

// The player is told on screen, in their language, when progress cannot be saved or was set aside.
TEST_F(BadStore, ThePlayerSeesAMessageBoxWhenProgressIsNotSafe) {
    // One folder for each notice: here the data folder is a plain file, so nothing can be saved,
    // and in the next one the store is random bytes and gets set aside.
    WriteFile(dir / "datafile", "a file, not a folder");
    WriteFile(dir / "garbage/prefs.db", RandomBytes(3000, 5));
    std::filesystem::create_directories(dir.path() / "fine");
    // Runs the game for 10 frames and looks for the message box among the panels of the report,
    // which "-" sends to stdout. The checks inside are EXPECTs because an ASSERT cannot be used in
    // a function that returns a value.
    auto boxShown = [](const std::string& dataDir) {
        auto r = RunTarvo({"--headless", "--data-dir", dataDir, "--frames", "10", "--report", "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto report = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_TRUE(report.is_object()) << r.out;
        const auto& panels = report["panels"];
        return std::find(panels.begin(), panels.end(), "MessageBoxUI") != panels.end();
    };
    // Without a network the start-up box is shown anyway, and says nothing here.
    if (boxShown(dir / "fine")) GTEST_SKIP() << "no network: the network box is shown on every start";
    // The run on the "fine" folder showed no box, so a box here comes from the state of the store.
    // The game still has to exit with 0.
    EXPECT_TRUE(boxShown(dir / "datafile"));
    EXPECT_TRUE(boxShown(dir / "garbage"));
    for (const char* table : {"English", "Chinese", "ChineseT", "Spanish"}) {
        // A fresh map for each language, so a text missing in one table cannot be covered by
        // another.
        std::map<std::string, std::string> entries;
        Localization::ParseTable(ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Language/" + table + ".txt"), entries);
        // operator[] adds an empty string for a missing key, so a missing text and a blank one
        // fail alike.
        for (const char* key : {"store_not_saved", "store_set_aside"}) EXPECT_FALSE(entries[key].empty()) << table << " " << key;
    }
}
