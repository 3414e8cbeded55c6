// The browser side of the platform seams: new tabs for web addresses, and the store's folder, which
// lives in memory and is copied to the browser's database (the page's shell script mounts it) after
// every frame that changed it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Host.h"
#include "engine/store/Prefs.h"

namespace eng {

namespace {
class BrowserUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        if (!CheckOpenable(url)) return false;
        // A new tab that cannot reach back into the game's page.
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
        return true;
    }
};
}  // namespace

std::unique_ptr<UrlOpener> HostUrlOpener() { return std::make_unique<BrowserUrlOpener>(); }

// Everything the game reaches is in the page and its offline cache (house ads, the catalogue), so a
// page without a network is still a complete game.
NetworkReachability Services::DesktopReachability() { return NetworkReachability::ReachableViaLocalAreaNetwork; }

void HostAfterFrame() {
    static uint64_t synced = 0;
    const uint64_t now = Prefs::fileChanges();
    if (now == synced) return;
    synced = now;
    EM_ASM({ if (Module.tarvoStoreChanged) Module.tarvoStoreChanged(); });
}

void HostEnded(int code) {
    EM_ASM({ if (Module.tarvoEnded) Module.tarvoEnded($0); }, code);
}

}  // namespace eng
#endif
