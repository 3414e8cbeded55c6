#pragma once
// Helpers of the bad-input tests: temporary folders, files, and runs of the tarvo binary.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace badinput {
namespace fs = std::filesystem;

// A fresh folder below the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tarvo-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string operator/(std::string_view rel) const { return (path_ / rel).string(); }

private:
    fs::path path_;
};

inline void WriteFile(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct RunResult {
    int exitCode = -1;  // -1: did not exit normally (a crash)
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs the tarvo binary with `args`; standard output and error are captured separately.
inline RunResult RunTarvo(const std::vector<std::string>& args) {
    TempDir tmp;
    std::string cmd = Quote(TARVO_BINARY);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(tmp / "out") + " 2>" + Quote(tmp / "err") + " </dev/null";
    int status = std::system(cmd.c_str());
    RunResult r;
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = ReadFile(tmp / "out");
    r.err = ReadFile(tmp / "err");
    return r;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline size_t CountContaining(const std::string& text, std::string_view needle) {
    size_t n = 0;
    for (auto& l : Lines(text)) n += l.find(needle) != std::string::npos;
    return n;
}

}  // namespace badinput

namespace badinput {
// A sanitizer report in a child's output (its exit code may look like a normal failure).
inline bool HasSanitizerReport(const std::string& err) {
    return err.find("ERROR: AddressSanitizer") != std::string::npos || err.find("ERROR: LeakSanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos;
}
}  // namespace badinput
