#pragma once
// What differs between the hosts the engine runs on (a desktop, a browser page); each host's file
// defines these.
#include <memory>

#include "engine/platform/Services.h"

namespace eng {

// Opens web addresses the way the host does (the desktop's opener, a new browser tab).
std::unique_ptr<UrlOpener> HostUrlOpener();

#ifdef __EMSCRIPTEN__
// After each frame of a page: hands a changed store to the page's script, which copies it to the
// browser's database.
void HostAfterFrame();
// The run ended (a page has no process to end): the page says so.
void HostEnded(int code);
#endif

}  // namespace eng
