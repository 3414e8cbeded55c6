// The web request seam against a server of the test's own on 127.0.0.1: the form as sent, answers of
// any status, time limits, refused connections, bodies over the limit, cancelling, a routine that
// waits for an answer while the frames go on, and an https server whose certificate nobody vouches for.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"

using eng::HttpError;
using testsupport::LocalHttpServer;

namespace {
// The answer lives in the request: a request made in the call itself would be gone before the answer is read.
const eng::HttpResponse& Wait(std::shared_ptr<eng::HttpRequest>&&) = delete;
// Polls every 2 ms and stops after 10 s, far beyond the 1.2 s limit of Short(), so a transfer that
// hangs fails the test instead of blocking the run. The failure is not fatal: the response is
// still returned, as a reference into the request, so the caller's pointer must live as long as
// the result is read.
const eng::HttpResponse& Wait(const std::shared_ptr<eng::HttpRequest>& r) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r->Done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(r->Done());
    return r->Response();
}

// Limits tight enough for the failure cases to hit them quickly: a 5000 ms answer overruns the
// 1200 ms total, and a body of 1 << 20 bytes is 1024 times the allowed 1024.
eng::HttpOptions Short() {
    eng::HttpOptions o;
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 1200;
    o.maxBodyBytes = 1024;
    return o;
}
}  // namespace

TEST(Http, PostsTheFormInOrderEncodedAndHandsBackStatusAndBody) {
    LocalHttpServer server;
    eng::CurlHttpClient client;
    // A 500 is still an answer: the error stays None and the body is handed back, so callers have
    // to look at the status themselves.
    for (int status : {200, 500}) {
        server.SetAnswer({status, "{\"code\":\"100\"}", 0});
        auto r = client.PostForm(server.Url(), {{"gameid", "200017"}, {"ac", "readgameversion"}, {"ts", "17"}, {"token", "a b&c=d/é"}}, Short());
        const eng::HttpResponse& a = Wait(r);
        EXPECT_EQ(a.error, HttpError::None) << a.errorText;
        EXPECT_EQ(a.status, status);
        EXPECT_EQ(a.body, "{\"code\":\"100\"}");
    }
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix test of the
    // request line.
    EXPECT_EQ(seen[0].head.rfind("POST /check HTTP/1.1", 0), 0u) << seen[0].head;
    EXPECT_NE(seen[0].head.find("application/x-www-form-urlencoded"), std::string::npos);
    // Fields keep the order they were given in. In the token the space becomes %20, not a plus
    // sign, and é is encoded as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(seen[0].body, "gameid=200017&ac=readgameversion&ts=17&token=a%20b%26c%3Dd%2F%C3%A9");
}

TEST(Http, EachWayOfFailingIsNamed) {
    LocalHttpServer server;
    eng::CurlHttpClient client;
    struct Case {
        const char* what;
        LocalHttpServer::Answer answer;
        std::string url;
        HttpError want;
    } cases[] = {
        {"slow answer", {200, "{}", 5000}, server.Url(), HttpError::Timeout},
        {"refused", {}, LocalHttpServer::RefusingUrl(), HttpError::Connect},
        {"huge body", {200, std::string(1 << 20, 'x'), 0}, server.Url(), HttpError::TooLarge},
        {"not a web address", {}, "file:///etc/passwd", HttpError::BadUrl},
        {"no scheme", {}, "127.0.0.1/check", HttpError::BadUrl},
    };
    for (const Case& c : cases) {
        server.SetAnswer(c.answer);
        const auto start = std::chrono::steady_clock::now();
        const auto request = client.PostForm(c.url, {{"a", "1"}}, Short());  // keeps the answer alive
        const eng::HttpResponse& a = Wait(request);
        EXPECT_EQ(a.error, c.want) << c.what << ": " << eng::HttpErrorName(a.error) << " " << a.errorText;
        EXPECT_FALSE(a.errorText.empty()) << c.what;
        EXPECT_TRUE(a.body.empty()) << c.what;
        // The time limit cut the slow answer short.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000)) << c.what;
    }
}

// The answer takes 3 s and the limit is 20 s, so neither a timeout nor an early reply can end
// these transfers. If cancelling did nothing, the answer would arrive within Wait's 10 s with
// error None and the comparison would fail.
TEST(Http, CancellingOrDroppingTheClientEndsATransferThatWaits) {
    LocalHttpServer server;
    server.SetAnswer({200, "{}", 3000});
    eng::HttpOptions patient;
    patient.totalTimeoutMs = 20000;
    // Declared outside the block because dropped is read after the client has been destroyed.
    std::shared_ptr<eng::HttpRequest> cancelled, dropped;
    {
        eng::CurlHttpClient client;
        cancelled = client.PostForm(server.Url(), {}, patient);
        // Gives the transfer time to get under way, so that Cancel meets a request waiting for its
        // answer rather than one just made.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelled->Cancel();
        EXPECT_EQ(Wait(cancelled).error, HttpError::Cancelled);
        dropped = client.PostForm(server.Url(), {}, patient);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // the client waits for its worker, which gives up
    // Checked without Wait: the client's destructor must already have finished the request when
    // the block ends.
    ASSERT_TRUE(dropped->Done());
    EXPECT_EQ(dropped->Response().error, HttpError::Cancelled);
}

namespace {
// Sends one request from a routine and counts the frames it waited.
class Asker : public eng::Component {
public:
    std::string url;
    // -1 means the routine has not finished; 0 means the answer was there before the first wait.
    // The tests tell the two apart.
    int framesWaited = -1;
    std::string body;
    // The tests set url after AddComponent, so this relies on Start running no earlier than the
    // first World::Frame.
    void Start() override { StartCoroutine(Ask()); }
    eng::Routine Ask() {
        // The pointer is a local of the coroutine, so the request stays alive across every
        // co_await until its body has been copied.
        auto r = eng::Http::Client().PostForm(url, {{"q", "1"}}, Short());
        int frames = 0;
        while (!r->Done()) {
            ++frames;
            co_await eng::WaitFrame{};
        }
        // No co_await stands between this and the body, so a test that sees framesWaited reach 0
        // or more can read the body too.
        framesWaited = frames;
        body = r->Response().body;
    }
};
}  // namespace

TEST(Http, ARoutineWaitsForTheAnswerWhileFramesGoOn) {
    LocalHttpServer server;
    server.SetAnswer({200, "late", 150});
    eng::World w;
    auto* asker = w.CreateObject("Asker")->AddComponent<Asker>();
    asker->url = server.Url();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    while (asker->framesWaited < 0 && std::chrono::steady_clock::now() < until) {
        w.Frame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(asker->body, "late");
    // With a 5 ms sleep per frame, 150 ms leaves room for up to about 30 frames; asking for more
    // than 5 leaves slack for a slow machine.
    EXPECT_GT(asker->framesWaited, 5);  // 150 ms of answer: many frames ran meanwhile
    EXPECT_GE(frames, asker->framesWaited);
}

TEST(Http, TheFakeClientRecordsAndAnswersInOrder) {
    eng::FakeHttpClient fake;
    eng::HttpResponse first;
    first.status = 200;
    first.body = "one";
    // Queued before any request, this answer goes to the first PostForm. The second finds the
    // queue empty and stays open until Answer(1, ...) names it by its zero-based place in sent.
    fake.QueueAnswer(first);
    auto a = fake.PostForm("http://x/1", {{"k", "v"}}, {});
    auto b = fake.PostForm("http://x/2", {}, {});
    ASSERT_TRUE(a->Done());
    EXPECT_EQ(a->Response().body, "one");
    EXPECT_FALSE(b->Done());
    eng::HttpResponse late;
    late.error = HttpError::Timeout;
    fake.Answer(1, late);
    ASSERT_TRUE(b->Done());
    EXPECT_EQ(b->Response().error, HttpError::Timeout);
    ASSERT_EQ(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[0].form, (eng::HttpForm{{"k", "v"}}));
    EXPECT_EQ(fake.sent[1].url, "http://x/2");
}

TEST(Http, TheOfflineClientRefusesEveryRequestAtOnce) {
    eng::OfflineHttpClient offline;
    const struct {
        const char* url;
        HttpError want;
    } cases[] = {
        {"https://example.invalid/check", HttpError::Connect},
        {"HTTP://127.0.0.1:1/x", HttpError::Connect},
        {"file:///etc/passwd", HttpError::BadUrl},
        {"", HttpError::BadUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = offline.PostForm(c.url, {{"a", "1"}}, Short());
        // No Wait here: the request must be finished by the time PostForm returns.
        ASSERT_TRUE(r->Done());
        EXPECT_EQ(r->Response().error, c.want);
        EXPECT_FALSE(r->Response().errorText.empty());
        EXPECT_EQ(r->Response().status, 0);
        EXPECT_EQ(eng::Http::InFlight(), 0);
    }
}

TEST(Http, ARoutineAskingTheOfflineClientGoesOnInItsFirstFrame) {
    // The client is global and Ask fetches it through Http::Client(), so it has to be set before
    // the frame runs. It is taken out again before the checks so that later tests do not inherit
    // it.
    eng::Http::SetClient(std::make_unique<eng::OfflineHttpClient>());
    eng::World w;
    auto* asker = w.CreateObject("Asker")->AddComponent<Asker>();
    asker->url = "https://example.invalid/check";
    w.Frame();
    eng::Http::SetClient(nullptr);
    // This is the check that proves the routine ran to its end; body would be empty even if it had
    // never started.
    EXPECT_EQ(asker->framesWaited, 0);
    EXPECT_EQ(asker->body, "");
}

// ---------------------------------------------------------------- TLS

namespace {
// A self-signed certificate for 127.0.0.1 (made for the test, valid for a day) and its key, as PEM files.
bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // The version field counts from zero, so 2 means X.509 v3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starting a minute in the past keeps a small clock difference from making the certificate
        // not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer makes it self-signed. It must be set before X509_sign, since
        // the signature covers the names, dates and key.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    FILE* c = ok ? std::fopen(certFile.c_str(), "w") : nullptr;
    FILE* k = ok ? std::fopen(keyFile.c_str(), "w") : nullptr;
    // If a step above failed, both files are null and the && chain stops before any write. Each
    // file is then closed on its own, as one may have opened without the other.
    ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    // Both are freed because the certificate holds its own reference to the key; OpenSSL's free
    // functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}
}  // namespace

TEST(Http, AnHttpsServerWhoseCertificateIsNotTrustedIsRefused) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteSelfSignedCertificate(dir.File("cert.pem"), dir.File("key.pem")));
    // One request, then the server ends (python3 is there wherever the tests run).
    const std::string script =
        "import http.server, ssl, sys\n"
        "class H(http.server.BaseHTTPRequestHandler):\n"
        "    def do_POST(self):\n"
        "        self.send_response(200); self.send_header('Content-Length', '2'); self.end_headers(); self.wfile.write(b'{}')\n"
        "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
        "s.timeout = 5\n"
        "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain(sys.argv[1], sys.argv[2])\n"
        "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
        "print(s.server_address[1], flush=True)\n"
        "s.handle_request()\n";
    testsupport::WriteFile(dir.File("serve.py"), script);
    const std::string cmd = "python3 " + dir.File("serve.py") + " " + dir.File("cert.pem") + " " + dir.File("key.pem") + " 2>/dev/null";
    FILE* server = ::popen(cmd.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[32] = {0};
    // Blocks until the script prints its port, which it does only after binding, so the request
    // cannot come too early. If python exits first, fgets returns null and the request is skipped.
    const bool started = std::fgets(line, sizeof line, server) != nullptr;
    if (started) {
        eng::CurlHttpClient client;
        const auto request = client.PostForm("https://127.0.0.1:" + std::string(line, std::strcspn(line, "\n")) + "/check", {}, Short());
        const eng::HttpResponse& a = Wait(request);
        // The handshake fails before any HTTP is exchanged, so it is reported as Connect with
        // status 0, and only the error text tells it from a refused connection.
        EXPECT_EQ(a.error, HttpError::Connect) << a.errorText;
        EXPECT_NE(a.errorText.find("certificate"), std::string::npos) << a.errorText;
        EXPECT_EQ(a.status, 0);
    }
    ::pclose(server);
    // Asserted only after pclose, because a fatal assertion returns at once and would leave the
    // child process unreaped.
    ASSERT_TRUE(started) << "the https server did not start";
}
