// The browser build has no transport of its own for web requests: each one is refused at once, so the
// code that asks goes on as it does without a connection.
#include "engine/net/Http.h"
#include "engine/net/HttpPlatform.h"

namespace eng {

std::unique_ptr<HttpClient> NewPlatformHttpClient() { return std::make_unique<OfflineHttpClient>(); }

}  // namespace eng
