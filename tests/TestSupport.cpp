/*
 * Puts the global services, asset root and store into a known state around a test, and handles the
 * files and child processes tests need. RunProgram sends a child's output to files in a TempDir
 * and reads them back once the child has ended, so neither stream can fill a pipe and stall it.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"

extern char** environ;

namespace testsupport {

void AssetsAndStoreTest::SetUp() {
    eng::Services::Get().Reset(true);
    eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
    eng::Prefs::Open("");
}

void AssetsAndStoreTest::TearDown() {
    eng::Prefs::Close();
    eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
    eng::Services::Get().Reset(true);
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() / ("tarvo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()))).string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

RunResult RunTarvo(const std::vector<std::string>& args) { return RunProgram(TARVO_BINARY, args); }

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    TempDir tmp;
    std::string outPath = tmp.File("out"), errPath = tmp.File("err");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input is empty, so a child that reads it gets end of file rather than waiting for a
    // terminal.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must not change until the spawn is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    RunResult r;
    pid_t pid;
    if (posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives 128 plus its number, as shells do: signal 11 gives 139.
        // If the spawn fails, exitCode stays -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

}  // namespace testsupport
