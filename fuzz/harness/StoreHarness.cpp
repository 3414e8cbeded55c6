/*
 * Opens arbitrary bytes as a Prefs store and checks what follows for three cases. A file that
 * takes no writes must stay unchanged while values live in memory; one that was set aside must
 * survive under its new name; a readable one must open without errors. The last two cases then go
 * through writing, closing and reopening. Prefs is one store for the process, so each path closes
 * it before returning.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "fuzz/harness/Harness.h"

namespace fuzzh {
namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as empty, which differs from any input that has bytes.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

StoreOutcome RunStoreInput(std::string_view bytes, const std::string& dir) {
    using eng::Prefs;
    StoreOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    std::error_code ec;
    // Leftovers must go, as a file set aside by an earlier run could change the ".corrupt-1" name
    // expected below.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const std::string path = dir + "/prefs.db";
    {
        // The block closes the stream, so the bytes are in the file before Prefs opens it.
        std::ofstream f(path, std::ios::binary);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // The error count runs on across runs, so only the difference belongs to this opening.
    const int errorsBefore = eng::Log::errorCount();
    out.unwritable = !Prefs::Open(path);
    if (!Prefs::isOpen()) fail("the store is not open");
    const int reported = eng::Log::errorCount() - errorsBefore;
    const std::string& aside = Prefs::recoveredFrom();
    out.setAside = !aside.empty();
    out.entries = Prefs::All().size();
    if (out.unwritable) {
        if (out.setAside) fail("a file that takes no writes was set aside");
        if (reported != 1) fail("a file that takes no writes reported " + std::to_string(reported) + " times");
        // Nothing is lost: the file keeps its bytes and the session's writes read back from memory.
        Prefs::SetInt("harness.int", 42);
        if (Prefs::GetInt("harness.int") != 42) fail("a write did not read back while the file takes none");
        Prefs::Close();
        if (ReadAll(path) != bytes) fail("a file that takes no writes was changed");
        return out;
    }
    if (out.setAside) {
        if (aside != path + ".corrupt-1") fail("set aside under an unexpected name: " + aside);
        else if (ReadAll(aside) != bytes) fail("the file set aside does not hold the original bytes");
        if (reported != 1) fail("recovery reported " + std::to_string(reported) + " times");
    } else {
        if (reported != 0) fail("a readable store reported " + std::to_string(reported) + " errors");
        // With exceptions turned off, bad text gives a discarded value instead of throwing.
        auto dump = nlohmann::json::parse(Prefs::DumpJson(), nullptr, false);
        if (dump.is_discarded() || !dump.is_object()) fail("the dump is not a JSON object");
    }
    // The store takes writes, and they (and what was there) read back after a reopen.
    auto before = Prefs::All();
    Prefs::SetInt("harness.int", 42);
    Prefs::SetFloat("harness.float", 2.5f);
    Prefs::SetString("harness.str", "ok \xe2\x9c\x93");
    Prefs::DeleteKey("harness.gone");
    Prefs::Close();
    if (!Prefs::Open(path)) fail("the store could not be reopened");
    if (!Prefs::recoveredFrom().empty()) fail("the store written by us was set aside on reopening");
    if (Prefs::GetInt("harness.int") != 42 || Prefs::GetFloat("harness.float") != 2.5f || Prefs::GetString("harness.str") != "ok \xe2\x9c\x93")
        fail("written values did not read back");
    for (auto& e : before) {
        // The writes above may have replaced or deleted these keys, whatever the input held.
        if (e.key.rfind("harness.", 0) == 0) continue;
        if (!Prefs::HasKey(e.key)) {
            fail("value lost on reopening: " + e.key);
            continue;
        }
        // A NaN never equals itself, so for a stored NaN the key's presence is enough. The last
        // branch takes whatever is neither int nor float as a string; std::get would throw for
        // another type.
        bool same = false;
        if (auto* i = std::get_if<int>(&e.value)) same = Prefs::GetInt(e.key, *i + 1) == *i;
        else if (auto* f = std::get_if<float>(&e.value)) same = *f != *f || Prefs::GetFloat(e.key, *f + 1) == *f;
        else same = Prefs::GetString(e.key, "\x01never") == std::get<std::string>(e.value);
        if (!same) fail("value changed on reopening: " + e.key);
    }
    Prefs::Close();
    return out;
}

}  // namespace fuzzh
