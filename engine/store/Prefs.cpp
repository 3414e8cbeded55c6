#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <map>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    std::string path;
    std::string recovered;
    std::map<std::string, Prefs::Value, std::less<>> values;
    // Keys whose value (or removal) is not in the file yet: written again as soon as the file takes writes.
    std::set<std::string, std::less<>> pending;
    std::vector<std::string> batchKeys;  // written in the open batch: pending again if its commit fails
    bool reopen = false;                 // the file could not be opened for writing: try again later
    std::chrono::steady_clock::time_point nextRetry{};
    Prefs::Notice notice = Prefs::Notice::None;
    bool noticeTaken = false;
    int batch = 0;
    bool inTransaction = false;
    bool open = false;
    uint64_t fileChanges = 0;
};
Store& S() {
    static Store s;
    return s;
}

// Wait for another program's lock at the first open; later retries only look.
constexpr int kOpenBusyMs = 2000;
constexpr int kRetryBusyMs = 50;
constexpr auto kRetryEvery = std::chrono::seconds(2);

void CloseDb(Store& s) {
    if (s.put) sqlite3_finalize(s.put);
    if (s.del) sqlite3_finalize(s.del);
    if (s.db) sqlite3_close(s.db);
    s.put = s.del = nullptr;
    s.db = nullptr;
}

void Tell(Store& s, Prefs::Notice n) {
    // Progress not saved outweighs a store set aside: the player is told the more pressing one.
    if (s.notice == Prefs::Notice::None || n == Prefs::Notice::NotSaved) {
        if (s.notice != n) s.noticeTaken = false;
        s.notice = n;
    }
}

// What opening a file found.
enum class Found {
    Store,       // a store that takes writes
    Unreadable,  // not a store of ours: set aside
    Damaged,     // a store with damaged pages: the rows that still read are copied into a new one
    NoWrites,    // a store (or no file) that cannot be written now: read-only, full disk, no folder
    Busy,        // another program holds a lock
};

Found Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Found::Busy;
        case SQLITE_CORRUPT: return Found::Damaged;
        case SQLITE_NOTADB: return Found::Unreadable;
        default: return Found::NoWrites;  // read-only, full, I/O, permission, cannot open
    }
}

int ExecRc(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
bool Exec(sqlite3* db, const char* sql) { return ExecRc(db, sql) == SQLITE_OK; }

// The file as an SQLite URI that opens it read-only as a file nobody changes (no locks, no files beside it).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) uri += char(c);
        else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Opens and checks the file, reading its rows into `values` (all that still read, even from a damaged
// store). Nothing is written before the file has proven to be a store, so that a file set aside keeps
// its bytes. `why` gets SQLite's words for anything other than Found::Store.
Found TryOpen(Store& s, const std::string& path, int busyMs, std::map<std::string, Prefs::Value, std::less<>>& values, std::string& why) {
    values.clear();
    auto fail = [&](Found f) {
        why = s.db ? sqlite3_errmsg(s.db) : "cannot open";
        return f;
    };
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Perhaps it can still be read (a file of mode 0444, another user's file).
        CloseDb(s);
        rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            why = s.db ? sqlite3_errmsg(s.db) : "cannot open";
            return Found::NoWrites;
        }
    }
    sqlite3_busy_timeout(s.db, busyMs);
    // The check also reads the header, so a file that is not a database fails here. The full check (not
    // quick_check) also finds keys out of order, which would make lookups and replacements miss.
    sqlite3_stmt* q = nullptr;
    bool damaged = false;
    auto check = [&] {
        int r = sqlite3_prepare_v2(s.db, "PRAGMA integrity_check(1)", -1, &q, nullptr);
        if (r == SQLITE_OK) r = sqlite3_step(q);
        if (r == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(q, 0);
            damaged = !verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok";
            r = SQLITE_OK;
        }
        sqlite3_finalize(q);
        return r;
    };
    rc = check();
    if (rc != SQLITE_OK && Classify(rc) == Found::NoWrites && std::filesystem::is_regular_file(path)) {
        // A store kept in write-ahead mode needs files beside it to be read; where none can be made (a
        // read-only file system), the file alone is read as it stands.
        CloseDb(s);
        if (sqlite3_open_v2(ImmutableUri(path).c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
            rc = check();
    }
    if (rc != SQLITE_OK) {
        Found f = Classify(rc);
        if (f != Found::Damaged) return fail(f);
        damaged = true;
    }
    // Asked of SQLite itself: names in the schema table may differ in case from the table they name.
    rc = sqlite3_prepare_v2(s.db, "PRAGMA table_info(prefs)", -1, &q, nullptr);
    if (rc != SQLITE_OK) return fail(damaged ? Found::Damaged : Classify(rc));
    // Our table has exactly the columns key (its primary key), type and value: a table with others
    // beside them may refuse every write (a NOT NULL column we never fill), so it is not ours.
    bool hasTable = false, keyIsPrimary = false;
    std::vector<std::string> columns;
    while (sqlite3_step(q) == SQLITE_ROW) {
        hasTable = true;
        const unsigned char* n = sqlite3_column_text(q, 1);
        std::string name = n ? reinterpret_cast<const char*>(n) : "";
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == "key" && sqlite3_column_int(q, 5) == 1) keyIsPrimary = true;
        columns.push_back(name);
    }
    sqlite3_finalize(q);
    std::sort(columns.begin(), columns.end());
    if (hasTable && !damaged && (!keyIsPrimary || columns != std::vector<std::string>{"key", "type", "value"})) {
        why = "its prefs table has other columns than the game's";
        return Found::Unreadable;
    }
    auto prepare = [&] {
        return sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &s.put, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) == SQLITE_OK;
    };
    if (hasTable) {
        // Preparing checks the columns without writing.
        if (!prepare() || sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &q, nullptr) != SQLITE_OK)
            return fail(damaged ? Found::Damaged : Found::Unreadable);
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            if (!k) continue;
            std::string key(k, size_t(sqlite3_column_bytes(q, 0)));  // keys and texts may hold NUL bytes
            int type = sqlite3_column_int(q, 1);
            // From a damaged store only rows as the game writes them are taken: a damaged page may
            // read as rows that never were.
            if (damaged) {
                const int stored = sqlite3_column_type(q, 2);
                const bool sound = sqlite3_column_type(q, 1) == SQLITE_INTEGER &&
                                   ((type == 0 && stored == SQLITE_INTEGER) || (type == 1 && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) ||
                                    (type == 2 && stored == SQLITE_TEXT));
                if (!sound) continue;
            }
            if (type == 0) {
                values[key] = sqlite3_column_int(q, 2);
            } else if (type == 1) {
                double d = sqlite3_column_double(q, 2);
                values[key] = d > FLT_MAX ? INFINITY : d < -FLT_MAX ? -INFINITY : float(d);
            } else {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                values[key] = t ? std::string(t, size_t(sqlite3_column_bytes(q, 2))) : std::string();
            }
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) {
            Found f = Classify(rc);
            return fail(f == Found::NoWrites ? Found::Damaged : f);
        }
    }
    if (damaged) return fail(Found::Damaged);
    // A file may also declare itself read-only (a newer write version, a read-only file): its values
    // are used, and writes wait until it takes them.
    if (sqlite3_db_readonly(s.db, "main") != 0) {
        why = "the file is read-only";
        return Found::NoWrites;
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                            "DELETE FROM prefs WHERE 0"}) {  // the last: a write that changes nothing, so the file takes writes
        rc = ExecRc(s.db, sql);
        if (rc != SQLITE_OK) {
            Found f = Classify(rc);
            return fail(f == Found::Damaged ? Found::Damaged : f == Found::Unreadable ? Found::Unreadable : f == Found::Busy ? Found::Busy : Found::NoWrites);
        }
    }
    if (!hasTable && !prepare()) return fail(Found::NoWrites);
    sqlite3_busy_timeout(s.db, kRetryBusyMs);  // a write of the game never stalls it for long
    return Found::Store;
}

// A float goes to the file (and to the dump) as the double nearest its shortest decimal form, so that
// 6.77f is kept as 6.77 rather than as its binary widening 6.769999980926514. Reading it back as a
// float gives the same float again.
double Widen(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec != std::errc()) return f;
    *end = 0;
    return std::strtod(buf, nullptr);
}

// Writes the current value of `key` (or its removal) to the file; false when the file refused it.
bool Store1(Store& s, const std::string& key) {
    if (!s.db || !s.put) return false;
    auto it = s.values.find(key);
    sqlite3_stmt* st = it == s.values.end() ? s.del : s.put;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (it != s.values.end()) {
        const Prefs::Value& v = it->second;
        sqlite3_bind_int(st, 2, int(v.index()));
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
        else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(st, 3, Widen(*f));
        else {
            auto& str = std::get<std::string>(v);
            sqlite3_bind_text(st, 3, str.data(), int(str.size()), SQLITE_TRANSIENT);
        }
    }
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

void Failed(Store& s, const std::string& key) {
    if (s.pending.insert(key).second && s.pending.size() == 1)
        Log::Error("store: a write failed (" + std::string(s.db ? sqlite3_errmsg(s.db) : "the store cannot be written") +
                   "); progress is kept while the game runs and written when the store takes it");
    Tell(s, Prefs::Notice::NotSaved);
}

// Writes what is pending; true when nothing is left.
bool WritePending(Store& s) {
    if (s.batch > 0) return s.pending.empty();  // the batch's commit comes first
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (!Store1(s, *it)) return false;
        it = s.pending.erase(it);
    }
    return true;
}

void Write(std::string_view key, const Prefs::Value* v) {
    Store& s = S();
    std::string k(key);
    if (v) s.values[k] = *v;
    else s.values.erase(k);
    if (s.path.empty()) return;
    ++s.fileChanges;
    if (!s.pending.empty()) Prefs::RetryPending();
    if (s.inTransaction) s.batchKeys.push_back(k);
    if (!Store1(s, k)) Failed(s, k);
}
}  // namespace

bool Prefs::Open(const std::string& path) {
    Store& s = S();
    Close();
    s.path = path;
    s.recovered.clear();
    s.values.clear();
    s.pending.clear();
    s.reopen = false;
    s.notice = Notice::None;
    s.noticeTaken = false;
    if (path.empty()) {
        s.open = true;
        return true;
    }
    s.open = true;
    ++s.fileChanges;  // created, set aside or left as it was
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (!fs::is_directory(parent, ec)) {
            Log::Error("store: the data folder " + parent.string() + " is not a folder and cannot be made one; progress is kept in memory only");
            s.reopen = true;
            Tell(s, Notice::NotSaved);
            return false;
        }
    }
    std::string why;
    std::map<std::string, Value, std::less<>> read;
    const Found found = TryOpen(s, path, kOpenBusyMs, read, why);
    s.values = read;
    if (found == Found::Store) return true;
    CloseDb(s);
    if (found == Found::NoWrites || found == Found::Busy) {
        // An intact store is never set aside: its values are used, and writes wait for the file.
        Log::Error("store: " + path + (found == Found::Busy ? " is locked by another program" : " cannot be written") + " (" + why + "); " +
                   std::to_string(read.size()) + " values read, new progress is kept in memory and written when the store takes it");
        s.reopen = true;
        s.nextRetry = std::chrono::steady_clock::now() + kRetryEvery;
        Tell(s, Notice::NotSaved);
        return false;
    }
    // Keep the unreadable file for inspection and start over with what still reads.
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        std::error_code existsEc;
        if (!fs::exists(aside, existsEc) && !existsEc) break;
    }
    std::error_code renameEc;
    fs::rename(path, aside, renameEc);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code sideEc;
        if (!renameEc && fs::exists(path + suffix, sideEc)) fs::rename(path + suffix, aside + suffix, sideEc);
    }
    if (renameEc) {
        Log::Error("store: " + path + " is unreadable and could not be set aside (" + renameEc.message() + "); progress is kept in memory only");
        Tell(s, Notice::NotSaved);
        return false;
    }
    s.recovered = aside;
    const std::string kept = read.empty() ? std::string(" and a new store was started")
                                          : " and the " + std::to_string(read.size()) + " values that still read were copied into a new store";
    Log::Error("store: " + path + " was unreadable; it was kept as " + aside + kept);
    Tell(s, Notice::SetAside);
    std::map<std::string, Value, std::less<>> none;
    if (TryOpen(s, path, kOpenBusyMs, none, why) != Found::Store) {
        CloseDb(s);
        Log::Error("store: could not create " + path + " (" + why + "); progress is kept in memory only");
        s.reopen = true;
        s.nextRetry = std::chrono::steady_clock::now() + kRetryEvery;
        for (auto& [k, v] : s.values) s.pending.insert(k);
        Tell(s, Notice::NotSaved);
        return false;
    }
    BeginBatch();
    for (auto& [k, v] : read) Write(k, &v);
    EndBatch();
    return true;
}

bool Prefs::RetryPending() {
    Store& s = S();
    if (s.path.empty()) return true;
    if (s.reopen) {
        const auto now = std::chrono::steady_clock::now();
        if (now < s.nextRetry) return false;
        s.nextRetry = now + kRetryEvery;
        std::string why;
        std::map<std::string, Value, std::less<>> read;
        std::error_code ec;
        const fs::path parent = fs::path(s.path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) return false;
        if (TryOpen(s, s.path, kRetryBusyMs, read, why) != Found::Store) {
            CloseDb(s);  // never set aside here: whatever the file is, it was there before
            return false;
        }
        s.reopen = false;
        // What the file holds and the game has not changed since is the player's too.
        for (auto& [k, v] : read)
            if (!s.pending.count(k) && !s.values.count(k)) s.values[k] = v;
        for (auto& [k, v] : s.values) s.pending.insert(k);
    }
    const bool wasPending = !s.pending.empty();
    if (wasPending) ++s.fileChanges;
    const bool done = WritePending(s);
    if (done && wasPending) Log::Info("store: the progress kept in memory is written to " + s.path);
    return done;
}

Prefs::Notice Prefs::TakeNotice() {
    Store& s = S();
    if (s.noticeTaken) return Notice::None;
    s.noticeTaken = true;
    return s.notice;
}

void Prefs::Close() {
    Store& s = S();
    while (s.batch > 0) EndBatch();
    if (!s.pending.empty()) {
        s.nextRetry = {};
        if (!RetryPending())
            Log::Error("store: " + std::to_string(s.pending.size()) + " values could not be written to " + s.path + " before the end");
    }
    CloseDb(s);
    s.pending.clear();
    s.reopen = false;
    s.open = false;
}

bool Prefs::isOpen() { return S().open; }
const std::string& Prefs::path() { return S().path; }
const std::string& Prefs::recoveredFrom() { return S().recovered; }

int Prefs::GetInt(std::string_view key, int def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    auto* i = std::get_if<int>(&it->second);
    return i ? *i : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    auto* f = std::get_if<float>(&it->second);
    return f ? *f : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(def);
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : std::string(def);
}
void Prefs::SetInt(std::string_view key, int v) {
    const Value x = v;
    Write(key, &x);
}
void Prefs::SetFloat(std::string_view key, float v) {
    const Value x = v;
    Write(key, &x);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
    const Value x = std::string(v);
    Write(key, &x);
}
bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    if (S().values.find(key) == S().values.end()) return;
    Write(key, nullptr);
}

void Prefs::DeleteAll() {
    Store& s = S();
    std::vector<std::string> keys;
    for (auto& [k, v] : s.values) keys.push_back(k);
    s.values.clear();
    if (s.path.empty()) return;
    ++s.fileChanges;
    if (s.db && Exec(s.db, "DELETE FROM prefs")) {
        for (auto& k : keys) s.pending.erase(k);
        return;
    }
    for (auto& k : keys) Failed(s, k);
}

void Prefs::BeginBatch() {
    Store& s = S();
    if (s.batch++ == 0 && s.db) {
        s.batchKeys.clear();
        // When the file refuses the transaction, the writes go one by one (and wait if refused too).
        s.inTransaction = Exec(s.db, "BEGIN IMMEDIATE");
    }
}

void Prefs::EndBatch() {
    Store& s = S();
    if (s.batch == 0) return;
    if (--s.batch > 0 || !s.db) return;
    ++s.fileChanges;
    if (s.inTransaction && !Exec(s.db, "COMMIT")) {
        Exec(s.db, "ROLLBACK");
        for (auto& k : s.batchKeys) Failed(s, k);
    }
    s.inTransaction = false;
    s.batchKeys.clear();
}

uint64_t Prefs::fileChanges() { return S().fileChanges; }

std::vector<Prefs::Entry> Prefs::All() {
    std::vector<Entry> out;
    for (auto& [k, v] : S().values) out.push_back({k, v});
    return out;
}

std::string Prefs::DumpJson() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) j[k] = Widen(*f);
        else j[k] = std::get<std::string>(v);
    }
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
