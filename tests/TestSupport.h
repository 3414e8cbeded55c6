#pragma once
// Shared helpers of the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// A fresh temporary folder, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};
// Runs the tarvo binary with arguments (no shell), capturing its output.
RunResult RunTarvo(const std::vector<std::string>& args);
// Runs a program (found on PATH when the name has no slash) the same way.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// A test on the repository's assets with fresh services (headless doubles) and an empty store in
// memory; both are put back afterwards.
class AssetsAndStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Collects the log's error lines and its other lines while it lives.
struct LogCapture {
    std::vector<std::string> errors, infos;
    LogCapture() {
        eng::Log::SetSink([this](eng::LogLevel l, std::string_view m) { (l == eng::LogLevel::Error ? errors : infos).emplace_back(m); });
    }
    ~LogCapture() { eng::Log::SetSink({}); }
};

}  // namespace testsupport
