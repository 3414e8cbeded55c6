#pragma once
// The persistent key-value store: int, float and string values under string keys, read with a
// caller-supplied default. Every write is committed when it happens.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens the store file, creating it when missing. A file that is not a readable store is renamed
    // aside ("<file>.corrupt-N"), reported once, and replaced by a new store holding every value that
    // still read. A store that reads but cannot be written now (read-only, a full disk, locked by another
    // program, no data folder) is never set aside: its values are used and writes are kept in memory
    // until it takes them. False when progress cannot be saved for now. With an empty path the store
    // lives in memory only.
    static bool Open(const std::string& path);
    // Writes what the file refused before (and opens it again when it could not be opened for writing);
    // true when nothing is left to write. Writes call it; a game loop may call it any time (it tries at
    // most every few seconds while the file cannot be opened).
    static bool RetryPending();
    // What the player should be told about their progress, once: the store was set aside, or progress
    // cannot be saved for now. None when all is well or it was taken already.
    enum class Notice { None, SetAside, NotSaved };
    static Notice TakeNotice();
    static void Close();
    static bool isOpen();
    static const std::string& path();
    // Path of the file set aside by the last Open, or empty.
    static const std::string& recoveredFrom();

    // A value stored under another type reads as the default.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Groups the writes between the two calls into one transaction (still nothing is lost on a kill:
    // either all of the batch is stored or none).
    static void BeginBatch();
    static void EndBatch();
    static std::vector<Entry> All();  // sorted by key
    // Counts the calls that may have changed the file (writes, removals, batches, opening): a host
    // that keeps files elsewhere (a browser's database) copies the file out when the count moved.
    static uint64_t fileChanges();
    // The whole store as one JSON object, key -> value.
    static std::string DumpJson();
};

}  // namespace eng
