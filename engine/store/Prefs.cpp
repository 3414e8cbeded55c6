#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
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
    int batch = 0;
    bool open = false;
};
Store& S() {
    static Store s;
    return s;
}

void CloseDb(Store& s) {
    if (s.put) sqlite3_finalize(s.put);
    if (s.del) sqlite3_finalize(s.del);
    if (s.db) sqlite3_close(s.db);
    s.put = s.del = nullptr;
    s.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens and checks the file; false when it is not a usable store. Nothing is written before the file has
// proven to be one, so that a file set aside keeps its bytes.
bool TryOpen(Store& s, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(s.db, 2000);
    // The check also reads the header, so a file that is not a database fails here. The full check (not
    // quick_check) also finds keys out of order, which would make lookups and replacements miss.
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "PRAGMA integrity_check(1)", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW;
    const unsigned char* verdict = ok ? sqlite3_column_text(q, 0) : nullptr;
    ok = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(q);
    // A file may also declare itself read-only (a newer write version): writes would fail from then on.
    if (!ok || sqlite3_db_readonly(s.db, "main") != 0) return false;
    // Asked of SQLite itself: names in the schema table may differ in case from the table they name.
    ok = sqlite3_prepare_v2(s.db, "PRAGMA table_info(prefs)", -1, &q, nullptr) == SQLITE_OK;
    const bool hasTable = ok && sqlite3_step(q) == SQLITE_ROW;
    sqlite3_finalize(q);
    if (!ok) return false;
    auto prepare = [&] {
        return sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &s.put, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) == SQLITE_OK;
    };
    s.values.clear();
    if (hasTable) {
        // Preparing checks the columns without writing.
        if (!prepare() || sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            if (!k) continue;
            std::string key(k, size_t(sqlite3_column_bytes(q, 0)));  // keys and texts may hold NUL bytes
            int type = sqlite3_column_int(q, 1);
            if (type == 0) {
                s.values[key] = sqlite3_column_int(q, 2);
            } else if (type == 1) {
                double d = sqlite3_column_double(q, 2);
                s.values[key] = d > FLT_MAX ? INFINITY : d < -FLT_MAX ? -INFINITY : float(d);
            } else {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                s.values[key] = t ? std::string(t, size_t(sqlite3_column_bytes(q, 2))) : std::string();
            }
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) return false;
    }
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID") ||
        !Exec(s.db, "DELETE FROM prefs WHERE 0"))  // a write that changes nothing: the file takes writes
        return false;
    return hasTable || prepare();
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

void Write(std::string_view key, const Prefs::Value& v) {
    Store& s = S();
    s.values[std::string(key)] = v;
    if (!s.db) return;
    sqlite3_reset(s.put);
    sqlite3_bind_text(s.put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s.put, 2, int(v.index()));
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(s.put, 3, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(s.put, 3, Widen(*f));
    else {
        auto& str = std::get<std::string>(v);
        sqlite3_bind_text(s.put, 3, str.data(), int(str.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(s.put) != SQLITE_DONE) Log::Error(std::string("store: write failed: ") + sqlite3_errmsg(s.db));
}
}  // namespace

bool Prefs::Open(const std::string& path) {
    Store& s = S();
    Close();
    s.path = path;
    s.recovered.clear();
    s.values.clear();
    if (path.empty()) {
        s.open = true;
        return true;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (TryOpen(s, path)) {
        s.open = true;
        return true;
    }
    CloseDb(s);
    s.values.clear();
    // Keep the unreadable file for inspection and start over with an empty store.
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
        Log::Error("store: " + path + " is unreadable and could not be set aside (" + ec.message() + "); using a store in memory");
        s.open = true;
        return false;
    }
    s.recovered = aside;
    Log::Error("store: " + path + " was unreadable; it was kept as " + aside + " and a new store was started");
    if (!TryOpen(s, path)) {
        CloseDb(s);
        Log::Error("store: could not create " + path + "; using a store in memory");
        s.open = true;
        return false;
    }
    s.open = true;
    return true;
}

void Prefs::Close() {
    Store& s = S();
    while (s.batch > 0) EndBatch();
    CloseDb(s);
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
void Prefs::SetInt(std::string_view key, int v) { Write(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { Write(key, v); }
void Prefs::SetString(std::string_view key, std::string_view v) { Write(key, std::string(v)); }
bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (!s.db) return;
    sqlite3_reset(s.del);
    sqlite3_bind_text(s.del, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(s.del);
}

void Prefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    if (s.db) Exec(s.db, "DELETE FROM prefs");
}

void Prefs::BeginBatch() {
    Store& s = S();
    if (s.batch++ == 0 && s.db) Exec(s.db, "BEGIN IMMEDIATE");
}

void Prefs::EndBatch() {
    Store& s = S();
    if (s.batch == 0) return;
    if (--s.batch == 0 && s.db && !Exec(s.db, "COMMIT")) Log::Error(std::string("store: commit failed: ") + sqlite3_errmsg(s.db));
}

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
