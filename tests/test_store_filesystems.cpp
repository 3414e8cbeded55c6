// The store on real small file systems: a disk that fills up (at start and in the middle of a session)
// and a file system mounted read-only. Each case runs in a child process with a private mount namespace
// holding a tmpfs of its own; where this machine allows no such namespace the cases are skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/test_badinput_support.h"

using namespace badinput;
using eng::Prefs;

namespace {

constexpr int kCannotMount = 77;

bool WriteWhole(const char* file, const std::string& text) {
    int fd = ::open(file, O_WRONLY);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// Becomes root of a new user and mount namespace (or just a new mount namespace when root already).
bool OwnMountNamespace() {
    if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0) return true;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteWhole("/proc/self/setgroups", "deny");
    return WriteWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Runs `body` in a child with a tmpfs of `kib` KiB mounted at `dir`; the child's problems come back as
// test failures. Returns false when the file system could not be made here.
bool WithSmallFileSystem(const std::string& dir, int kib, const std::function<void(std::vector<std::string>&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!OwnMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tarvo-test", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str()) != 0)
            _exit(kCannotMount);
        eng::Log::SetEnabled(false);
        std::vector<std::string> problems;
        body(problems);
        Prefs::Close();
        std::string all;
        for (auto& p : problems) all += p + "\n";
        ssize_t unused = write(fds[1], all.data(), all.size());
        (void)unused;
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    for (auto& line : Lines(report)) ADD_FAILURE() << line;
    return true;
}

#define CHECK_IN_CHILD(cond) \
    do {                     \
        if (!(cond)) problems.push_back(std::string(__FILE__ ":") + std::to_string(__LINE__) + ": " #cond); \
    } while (0)

void WriteProgress(const std::string& path, int levels) {
    Prefs::Open(path);
    Prefs::BeginBatch();
    for (int i = 1; i <= levels; ++i) Prefs::SetInt("level_" + std::to_string(i), i);
    Prefs::EndBatch();
    Prefs::Close();
}

// Fills the file system holding `dir` to the last byte.
void FillUp(const std::string& dir) {
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    for (char c = 'x'; ::write(fd, &c, 1) == 1;) {
    }
    ::close(fd);
}

void FreeUp(const std::string& dir) { std::filesystem::remove(dir + "/filler"); }

class StoreFileSystems : public ::testing::Test {
protected:
    TempDir dir;
    std::string root = dir.path().string();
    std::string path = root + "/prefs.db";
};

}  // namespace

// A disk already full when the game starts: the store is read and kept, the player told, and what the
// session writes reaches the file once there is room again.
TEST_F(StoreFileSystems, ADiskFullAtStartKeepsTheStoreAndCatchesUpWhenThereIsRoom) {
    bool made = WithSmallFileSystem(root, 512, [&](std::vector<std::string>& problems) {
        WriteProgress(path, 17);
        FillUp(root);
        Prefs::Open(path);
        CHECK_IN_CHILD(Prefs::recoveredFrom().empty());
        CHECK_IN_CHILD(!std::filesystem::exists(path + ".corrupt-1"));
        CHECK_IN_CHILD(Prefs::GetInt("level_17") == 17);
        for (int i = 18; i <= 60; ++i) Prefs::SetInt("level_" + std::to_string(i), i);
        CHECK_IN_CHILD(Prefs::GetInt("level_60") == 60);
        CHECK_IN_CHILD(Prefs::TakeNotice() == Prefs::Notice::NotSaved);
        FreeUp(root);
        Prefs::Close();  // the last try to write what is pending
        CHECK_IN_CHILD(Prefs::Open(path));
        CHECK_IN_CHILD(Prefs::GetInt("level_1") == 1);
        CHECK_IN_CHILD(Prefs::GetInt("level_17") == 17);
        CHECK_IN_CHILD(Prefs::GetInt("level_60") == 60);
        CHECK_IN_CHILD(Prefs::TakeNotice() == Prefs::Notice::None);
    });
    if (!made) GTEST_SKIP() << "no private tmpfs can be mounted here";
}

// The disk fills up in the middle of a session: every win is kept in memory, the player is told once,
// and after room is made the next write brings the file up to date.
TEST_F(StoreFileSystems, ADiskThatFillsMidSessionLosesNoWin) {
    bool made = WithSmallFileSystem(root, 512, [&](std::vector<std::string>& problems) {
        WriteProgress(path, 5);
        CHECK_IN_CHILD(Prefs::Open(path));
        FillUp(root);
        for (int win = 1; win <= 40; ++win) {
            Prefs::BeginBatch();
            Prefs::SetInt("wins", win);
            Prefs::SetString("best_" + std::to_string(win), std::string(200, char('a' + win % 26)));
            Prefs::EndBatch();
        }
        CHECK_IN_CHILD(Prefs::GetInt("wins") == 40);
        CHECK_IN_CHILD(Prefs::TakeNotice() == Prefs::Notice::NotSaved);
        CHECK_IN_CHILD(Prefs::TakeNotice() == Prefs::Notice::None);
        FreeUp(root);
        Prefs::SetInt("after", 1);
        CHECK_IN_CHILD(Prefs::RetryPending());
        Prefs::Close();
        CHECK_IN_CHILD(Prefs::Open(path));
        CHECK_IN_CHILD(Prefs::GetInt("wins") == 40);
        CHECK_IN_CHILD(Prefs::GetString("best_40") == std::string(200, char('a' + 40 % 26)));
        CHECK_IN_CHILD(Prefs::GetInt("after") == 1);
        CHECK_IN_CHILD(Prefs::GetInt("level_5") == 5);
    });
    if (!made) GTEST_SKIP() << "no private tmpfs can be mounted here";
}

// A file system mounted read-only: the store is read, never renamed or changed, the player told; when
// the file system takes writes again, the session's writes reach the file.
TEST_F(StoreFileSystems, AReadOnlyFileSystemKeepsTheStoreUntouched) {
    bool made = WithSmallFileSystem(root, 1024, [&](std::vector<std::string>& problems) {
        WriteProgress(path, 17);
        const std::string before = ReadFile(path);
        if (mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            problems.push_back(std::string("remounting read-only: ") + std::strerror(errno));
            return;
        }
        CHECK_IN_CHILD(!Prefs::Open(path));
        CHECK_IN_CHILD(Prefs::isOpen());
        CHECK_IN_CHILD(Prefs::recoveredFrom().empty());
        CHECK_IN_CHILD(Prefs::GetInt("level_17") == 17);
        CHECK_IN_CHILD(Prefs::TakeNotice() == Prefs::Notice::NotSaved);
        Prefs::SetInt("level_18", 18);
        CHECK_IN_CHILD(Prefs::GetInt("level_18") == 18);
        CHECK_IN_CHILD(!Prefs::RetryPending());
        CHECK_IN_CHILD(ReadFile(path) == before);
        CHECK_IN_CHILD(!std::filesystem::exists(path + ".corrupt-1"));
        if (mount(nullptr, root.c_str(), nullptr, MS_REMOUNT, nullptr) != 0) {
            problems.push_back(std::string("remounting writable: ") + std::strerror(errno));
            return;
        }
        Prefs::Close();
        CHECK_IN_CHILD(Prefs::Open(path));
        CHECK_IN_CHILD(Prefs::GetInt("level_1") == 1);
        CHECK_IN_CHILD(Prefs::GetInt("level_18") == 18);
    });
    if (!made) GTEST_SKIP() << "no private tmpfs can be mounted here";
}
