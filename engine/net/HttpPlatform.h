#pragma once
// What the web request clients share inside the engine; the game's code uses engine/net/Http.h.
#include <atomic>
#include <memory>
#include <string>

namespace eng {

class HttpClient;

// The client of this platform (HttpCurl.cpp on the desktop, HttpBrowser.cpp in the browser build).
std::unique_ptr<HttpClient> NewPlatformHttpClient();
// Transfers running now, for Http::InFlight().
std::atomic<int>& HttpTransfersRunning();
// An http:// or https:// address (any case of the scheme).
bool IsWebAddress(const std::string& url);

}  // namespace eng
