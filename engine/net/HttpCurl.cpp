// The desktop's web requests: libcurl's easy interface, one worker thread a request.
#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/HttpPlatform.h"

namespace eng {

namespace {

// What one worker needs for its request. It must outlive the transfer, because libcurl gets raw
// pointers into it.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    std::string url, body;
    HttpOptions options;
    std::string received;
    bool tooLarge = false;
};

// Returning fewer bytes than were handed over makes libcurl stop with CURLE_WRITE_ERROR; ErrorOf
// then works out which of the two cases here caused it.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * n;
    if (t->request->Cancelled()) return 0;
    // Tested before appending, so received never passes the limit. With a limit of 65536 and 65000
    // bytes held, 536 more still fit and 537 end the transfer.
    if (t->received.size() + bytes > t->options.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->received.append(data, bytes);
    return bytes;
}

// libcurl also calls this while no data arrives, so a cancel takes effect during a silent wait. A
// nonzero result ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->request->Cancelled() ? 1 : 0;
}

HttpError ErrorOf(CURLcode c, const Transfer& t) {
    switch (c) {
        case CURLE_OK: return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return HttpError::Connect;
        case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
        case CURLE_WRITE_ERROR: return t.tooLarge ? HttpError::TooLarge : t.request->Cancelled() ? HttpError::Cancelled : HttpError::Other;
        case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpError::BadUrl;
        default: return HttpError::Other;
    }
}

// Blocks its worker thread until the transfer ends. Both ways out call Finish once, so a poller
// always sees Done() in the end.
void Run(Transfer& t) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = HttpError::Other;
        r.errorText = "the transfer could not be set up";
        t.request->Finish(std::move(r));
        return;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 comes back as an ordinary answer with status 302.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not work with transfers on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.options.totalTimeoutMs);
    // Catches a body whose announced length is too large before it is read; OnBody covers answers
    // that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes, so t.body must stay unchanged until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, t.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarvo");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // The progress callback is off by default; without this line OnProgress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    const CURLcode code = curl_easy_perform(curl);
    r.error = ErrorOf(code, t);
    // A 404 or 500 lands here too, since libcurl reports CURLE_OK for any completed answer unless
    // told otherwise.
    if (r.error == HttpError::None) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.received);
    } else {
        r.errorText = errbuf[0] ? errbuf : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    // Comes last because it publishes the response: r must be complete before another thread can
    // see Done().
    t.request->Finish(std::move(r));
}

}  // namespace

// The list of worker threads, guarded by mutex. Reap takes no lock itself, so its caller must hold
// it.
struct CurlHttpClient::Impl {
    struct Worker {
        std::thread thread;
        std::shared_ptr<HttpRequest> request;
    };
    std::mutex mutex;
    std::vector<Worker> workers;

    // Joins the workers whose request has finished (their threads are about to end).
    void Reap() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->request->Done()) {
                // The wait is short, as the thread only lowers the counter after Finish. Erasing a
                // thread still joinable would terminate the program.
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    // libcurl's global setup has to come before the first easy handle and runs once, however many
    // clients are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // All are cancelled before the first join, so the workers wind down side by side and not one
    // after another.
    for (auto& w : impl_->workers) w.request->Cancel();
    for (auto& w : impl_->workers) w.thread.join();
}

std::shared_ptr<HttpRequest> CurlHttpClient::PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>();
    if (!IsWebAddress(url)) {
        HttpResponse r;
        r.error = HttpError::BadUrl;
        r.errorText = "only http and https addresses are asked";
        request->Finish(std::move(r));
        return request;
    }
    // The lambda holds its own reference, so the transfer lives on after this function returns.
    auto transfer = std::make_shared<Transfer>();
    transfer->request = request;
    transfer->url = url;
    transfer->body = EncodeForm(form);
    transfer->options = options;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Reap();
    // Raised before the thread starts and lowered after Finish, so InFlight() counts a transfer
    // for as long as it is not Done().
    HttpTransfersRunning().fetch_add(1);
    impl_->workers.push_back({std::thread([transfer] {
                                  Run(*transfer);
                                  HttpTransfersRunning().fetch_sub(1);
                              }),
                              request});
    return request;
}

std::unique_ptr<HttpClient> NewPlatformHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace eng
