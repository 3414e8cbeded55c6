// The desktop side of the platform seams: the system's browser opener and network interfaces.
#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Host.h"

extern char** environ;

namespace eng {

namespace {
// Hands http(s) addresses to the desktop's opener, with an argument vector (no shell).
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        if (!CheckOpenable(url)) return false;
        char prog[] = "xdg-open";
        std::string arg = url;
        char* argv[] = {prog, arg.data(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return false;
        return true;  // not waited for: the browser outlives the call; SIGCHLD is ignored by the runner
    }
};
}  // namespace

std::unique_ptr<UrlOpener> HostUrlOpener() { return std::make_unique<DesktopUrlOpener>(); }

NetworkReachability Services::DesktopReachability() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (auto* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK) &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            up = true;
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace eng
#endif
