#pragma once
// Web requests: a form POST that runs off the frame and is polled from it.
//
//   auto req = eng::Http::Client().PostForm(url, {{"a", "1"}, {"b", "2"}}, options);
//   while (!req->Done()) co_await eng::WaitFrame{};   // in a routine: the frame never waits
//   const eng::HttpResponse& r = req->Response();
//
// The desktop client runs each request on a worker thread of its own (libcurl's easy interface); the
// frame only reads an atomic flag, and the answer is handed over once, complete. The browser build
// has no transport: there every request is refused at once (OfflineHttpClient). Nothing runs unless
// code asks for a request, so level runs stay free of network work.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using HttpForm = std::vector<std::pair<std::string, std::string>>;  // fields in the order they are sent

struct HttpOptions {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    size_t maxBodyBytes = 64 * 1024;  // a longer answer fails as TooLarge
};

enum class HttpError {
    None,        // an answer arrived (any status code)
    BadUrl,      // not an http or https address
    Connect,     // no connection (refused, unknown host, TLS handshake or certificate)
    Timeout,     // the connect or total time ran out
    TooLarge,    // the body passed maxBodyBytes
    Cancelled,
    Other,
};
const char* HttpErrorName(HttpError e);

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;  // the transport's own words, empty without an error
    long status = 0;        // the HTTP status code, 0 without an answer
    std::string body;
};

// One request in flight. Done() and Response() are read on the main thread; Cancel() may be called
// at any time and ends the transfer soon after.
class HttpRequest {
public:
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Valid once Done().
    const HttpResponse& Response() const { return response_; }
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Called once by the client that runs the request.
    void Finish(HttpResponse r) {
        response_ = std::move(r);
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false}, cancelled_{false};
    HttpResponse response_;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) = 0;
    // "a=1&b=2", each name and value percent-encoded.
    static std::string EncodeForm(const HttpForm& form);
    // Every byte but A-Z a-z 0-9 - _ . ~ as %XX.
    static std::string PercentEncode(const std::string& s);
};

// The libcurl client. Its destructor cancels what is still running and waits for the workers.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Refuses every request at once: Connect for a web address, BadUrl for anything else, with the reason
// in errorText. The client of builds without a transport.
class OfflineHttpClient : public HttpClient {
public:
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) override;
};

// For tests: records every request and answers it with what the test queued (in order), or leaves it
// pending until the test answers it.
class FakeHttpClient : public HttpClient {
public:
    struct Sent {
        std::string url;
        HttpForm form;
        HttpOptions options;
        std::shared_ptr<HttpRequest> request;
    };
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) override;
    // The next request is answered at once with r.
    void QueueAnswer(HttpResponse r) { queued_.push_back(std::move(r)); }
    // Requests without a queued answer stay pending until answered here.
    void Answer(size_t index, HttpResponse r);
    std::vector<Sent> sent;

private:
    std::vector<HttpResponse> queued_;
};

// The client the game's code uses: the platform's one (libcurl, or the offline one in the browser)
// unless a test put another in its place.
class Http {
public:
    static HttpClient& Client();
    // nullptr: back to the platform's client.
    static void SetClient(std::unique_ptr<HttpClient> c);
    // Transfers of the platform's client still running. A headless run paces its frames to the clock
    // while there are any, so that their time limits mean the same as in a window.
    static int InFlight();
};

}  // namespace eng
