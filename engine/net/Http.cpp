/*
 * Holds the parts of the web request code that need no transport: error names, the address check,
 * form encoding, the count of running transfers and the slot for the current client. Http::Client
 * fills that slot on first use, and SetClient replaces its content. The offline client finishes a
 * request before returning it, while the fake one finishes it from its queue or later through
 * Answer.
 */
#include "engine/net/Http.h"

#include <cctype>

#include "engine/net/HttpPlatform.h"

namespace eng {

const char* HttpErrorName(HttpError e) {
    switch (e) {
        case HttpError::None: return "none";
        case HttpError::BadUrl: return "bad address";
        case HttpError::Connect: return "no connection";
        case HttpError::Timeout: return "timed out";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::Other: return "failed";
    }
    return "failed";
}

namespace {
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

// One counter for the whole process, atomic because worker threads lower it while the main thread
// reads it.
std::atomic<int>& HttpTransfersRunning() {
    static std::atomic<int> running{0};
    return running;
}

bool IsWebAddress(const std::string& url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

int Http::InFlight() { return HttpTransfersRunning().load(); }

std::string HttpClient::PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Unsigned, so that bytes above 127 give valid indexes into hex: 0xE9 splits into 14 and 9 and
    // becomes %E9.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::EncodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // Each pair adds at least "=", so out is empty only before the first pair, even when names
        // are empty.
        if (!out.empty()) out += '&';
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

std::shared_ptr<HttpRequest> OfflineHttpClient::PostForm(const std::string& url, const HttpForm&, const HttpOptions&) {
    auto request = std::make_shared<HttpRequest>();
    HttpResponse r;
    r.error = IsWebAddress(url) ? HttpError::Connect : HttpError::BadUrl;
    r.errorText = "this build makes no web requests";
    request->Finish(std::move(r));
    return request;
}

std::shared_ptr<HttpRequest> FakeHttpClient::PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>();
    sent.push_back({url, form, options, request});
    if (!queued_.empty()) {
        request->Finish(std::move(queued_.front()));
        queued_.erase(queued_.begin());
    }
    return request;
}

void FakeHttpClient::Answer(size_t index, HttpResponse r) {
    // An unknown index or a finished request is ignored, which keeps to one Finish a request.
    if (index < sent.size() && !sent[index].request->Done()) sent[index].request->Finish(std::move(r));
}

namespace {
std::unique_ptr<HttpClient>& Slot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

HttpClient& Http::Client() {
    auto& c = Slot();
    // Also the path taken after SetClient(nullptr).
    if (!c) c = NewPlatformHttpClient();
    return *c;
}

void Http::SetClient(std::unique_ptr<HttpClient> c) { Slot() = std::move(c); }

}  // namespace eng
