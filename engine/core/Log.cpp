/*
 * Sends each message through one function that counts errors, calls the sink, then writes to
 * standard error and the optional file. All of it works on a single state object, created on first
 * use.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
struct State {
    bool enabled = true;
    int errors = 0;
    std::vector<std::string> lines;
    FILE* file = nullptr;
    bool fileFailed = false;
    std::function<void(LogLevel, std::string_view)> sink;
};
State& st() {
    static State s;
    return s;
}
void Write(LogLevel lv, std::string_view msg, bool problem = true) {
    State& s = st();
    // Counting comes before the enabled check, so errors are counted while output is off; the
    // count goes on after the kept lines are full.
    if (lv == LogLevel::Error && problem) {
        ++s.errors;
        if (s.lines.size() < Log::kKeptLines) s.lines.emplace_back(msg);
    }
    // The sink also runs before that check and so receives messages while logging is disabled.
    if (s.sink) s.sink(lv, msg);
    if (!s.enabled) return;
    const char* tag = lv == LogLevel::Error ? "[error] " : "[info] ";
    std::fprintf(stderr, "%s%.*s\n", tag, int(msg.size()), msg.data());
    if (s.file) {
        // Flushing after each line makes a write error show up at once; the flag then stays set
        // until the next SetFile.
        if (std::fprintf(s.file, "%s%.*s\n", tag, int(msg.size()), msg.data()) < 0 || std::fflush(s.file) != 0) s.fileFailed = true;
    }
}
}  // namespace

void Log::Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Log::Error(std::string_view msg, bool problem) { Write(LogLevel::Error, msg, problem); }
void Log::SetEnabled(bool on) { st().enabled = on; }
bool Log::enabled() { return st().enabled; }
bool Log::SetFile(const std::string& path) {
    State& s = st();
    if (s.file) std::fclose(s.file);
    s.fileFailed = false;
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file;
}
bool Log::fileIntact() { return !st().fileFailed; }
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { st().sink = std::move(sink); }
int Log::errorCount() { return st().errors; }
const std::vector<std::string>& Log::errorLines() { return st().lines; }
void Log::ResetCounts() {
    st().errors = 0;
    st().lines.clear();
}

}  // namespace eng
