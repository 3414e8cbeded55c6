// The store's version check: the signed request, every way its answer is read, and the HYKB launcher
// run end to end through the tarvo binary against a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "channels/HykbSDK.h"
#include "channels/ServiceSettings.h"
#include "channels/VersionCheck.h"
#include "engine/assets/Resources.h"
#include "foundation/Md5.h"
#include "fuzz/harness/Harness.h"

using versioncheck::Verdict;

TEST(VersionCheck, TheTimestampCountsFromEightOClockAndRoundsTiesToEven) {
    // Eight hours in milliseconds, taken off the local time before it is turned into seconds.
    constexpr int64_t kEight = 8LL * 3600 * 1000;
    // Halves go to the even neighbour: 1.5 and 2.5 seconds both give 2, and 0.5 gives 0. The rule
    // holds below zero too, where -1.5 gives -2. A local time of 0 lies eight hours early, hence
    // -28800.
    const std::pair<int64_t, int64_t> cases[] = {
        {kEight, 0},           {kEight + 499, 0},     {kEight + 500, 0},      {kEight + 501, 1},  {kEight + 1500, 2},
        {kEight + 2500, 2},    {kEight + 2501, 3},    {kEight - 500, 0},      {kEight - 1500, -2}, {kEight - 1501, -2},
        {0, -28800},           {1767225600000 + kEight, 1767225600},
    };
    for (auto [local, ts] : cases) EXPECT_EQ(versioncheck::Timestamp(local), ts) << local - kEight;
}

TEST(VersionCheck, TheTokenSignsGameTimeAndSecretAndTheFormKeepsItsOrder) {
    // Worked out apart from the game: md5("#200017&TestSecret123456*1767196800|").
    EXPECT_EQ(versioncheck::Token("200017", "TestSecret123456", "1767196800"), "93f863eb7074bccb375968b52eaa9b73");
    // One changed character at the end of the secret has to change the token, so the secret really
    // takes part in the digest.
    EXPECT_NE(versioncheck::Token("200017", "TestSecret123457", "1767196800"), "93f863eb7074bccb375968b52eaa9b73");
    // The caller hands over the game id, the time and the token; the fixed "ac" entry is added by
    // Form, between the id and the time.
    const eng::HttpForm want = {{"gameid", "g"}, {"ac", "readgameversion"}, {"ts", "t"}, {"token", "k"}};
    EXPECT_EQ(versioncheck::Form("g", "t", "k"), want);
}

TEST(VersionCheck, EveryAnswerIsJudged) {
    // Builds a complete answer in which just the three fields that decide the verdict vary, so a
    // row shows nothing else.
    auto answer = [](const std::string& code, const std::string& force, const std::string& version) {
        return nlohmann::json{{"code", code},
                              {"result", {{"msg", "m"}, {"download_url", "u"}, {"force_update", force}, {"tiptxt", "t"}, {"last_client_version", version}}}}
            .dump();
    };
    // The build is version 12. It is held back when the code is 100, the update is not marked -1
    // and the last piece of the version is above 12; "0" still holds back, and an equal version
    // does not. An unreadable version counts as -1 and so lets the player in. Numbers are accepted
    // in place of texts. A body that is no JSON object is Unparseable, while an object without a
    // usable result is NoResult.
    struct Case {
        std::string body;
        Verdict want;
    } cases[] = {
        {answer("100", "1", "1.0.13"), Verdict::HoldBack},
        {answer("100", "1", "1.0.12"), Verdict::LetIn},
        {answer("100", "0", "1.0.13"), Verdict::HoldBack},
        {answer("100", "-1", "1.0.13"), Verdict::LetIn},
        {answer("101", "1", "1.0.13"), Verdict::LetIn},
        {answer("100", "1", "1.0.beta"), Verdict::LetIn},
        {answer("100", "1", ""), Verdict::LetIn},
        {answer("100", "1", "13"), Verdict::HoldBack},
        {R"({"code":100,"result":{"force_update":1,"last_client_version":"2.13"}})", Verdict::HoldBack},
        {R"({"code":"100"})", Verdict::NoResult},
        {R"({"code":"100","result":null})", Verdict::NoResult},
        {R"({"code":"100","result":"1.0.13"})", Verdict::NoResult},
        {"", Verdict::Unparseable},
        {"<html>502 Bad Gateway</html>", Verdict::Unparseable},
        {R"({"code":"100","result":{)", Verdict::Unparseable},
        {"[1,2]", Verdict::Unparseable},
    };
    for (const Case& c : cases) EXPECT_EQ(versioncheck::Judge(c.body, 12).verdict, c.want) << c.body;
    // Besides the verdict, the outcome carries the parsed version and the texts of the answer.
    const versioncheck::Outcome o = versioncheck::Judge(answer("100", "1", "1.0.13"), 12);
    EXPECT_EQ(o.latestVersion, 13);
    EXPECT_EQ(o.data.result.download_url, "u");
    EXPECT_EQ(o.data.result.tiptxt, "t");
}

TEST(VersionCheck, TheLastPieceOfAVersionIsAWholeNumberOrMinusOne) {
    // The text after the last dot, or the whole text if there is none, has to be one complete
    // number; spaces around it and a sign are accepted. 2147483647 still fits an int, and one more
    // gives -1 instead of wrapping. A real "-3" comes back as -3, so -1 is not the sole negative
    // result.
    const std::pair<const char*, int> cases[] = {{"1.0.13", 13}, {"13", 13},   {"1.0. 7 ", 7},  {"1.0.+7", 7}, {"1.0.-3", -3},
                                                 {"1.0.x", -1},  {"1.0.", -1}, {"", -1},        {"1.0.1a", -1},
                                                 {"1.0.2147483647", 2147483647}, {"1.0.2147483648", -1}, {"1.0.99999999999999999999", -1}};
    for (auto [v, n] : cases) EXPECT_EQ(versioncheck::LastVersionPiece(v), n) << v;
}

TEST(VersionCheck, TheStoreIdsOfTheTitlesAreLookedUpFromSevenToSeventeen) {
    // The ids are read with the shipped assets as the root, which this plain TEST has to set
    // itself.
    eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
    int withId = 0;
    // The loop runs well past both ends of the range, so a lookup that slips by one would show up
    // as an unexpected id or a wrong count.
    for (int t = 0; t <= 42; ++t) {
        const std::string id = HYKBManager::GetHYKBGameId(EGameType(t));
        if (t < 7 || t > 17) {
            EXPECT_EQ(id, "") << t;
        }
        withId += !id.empty();
    }
    // Of the eleven values from 7 to 17, eight have an id; the other three answer with an empty
    // text, like those outside the range.
    EXPECT_EQ(withId, 8);
    EXPECT_EQ(HYKBManager::GetHYKBGameId(EGameType::Title14), "");
    EXPECT_NE(HYKBManager::GetHYKBGameUrl(EGameType::Title17), "");
    EXPECT_EQ(HYKBManager::GetHYKBGameUrl(EGameType::Title15), "");
    EXPECT_NE(HYKBManager::GetHYKBForumUrl(EGameType::Title16), "");
}

// ---------------------------------------------------------------- the launcher through the binary

namespace {
// Goes into the settings file, into the expected token and into the searches of the log and the
// error output, so all three must use this one value.
constexpr const char* kSecret = "Tst-Secret-0042!";  // the tests' own, agreed with nobody

std::string Answer(const std::string& code, const std::string& force, const std::string& version) {
    return nlohmann::json{{"code", code}, {"result", {{"msg", ""}, {"download_url", ""}, {"force_update", force}, {"tiptxt", ""}, {"last_client_version", version}}}}
        .dump();
}

// Holds copies of everything a run leaves behind, since its server and temporary directory exist
// only inside RunLauncher.
struct LauncherRun {
    testsupport::RunResult run;
    nlohmann::json report;
    std::string log;
    std::vector<testsupport::LocalHttpServer::Request> requests;
};

// tarvo --channel HYKB against `answer` (the build's version code is 100), or against `url` when given.
LauncherRun RunLauncher(const testsupport::LocalHttpServer::Answer& answer, const std::string& url = "",
                        std::vector<std::string> extra = {}) {
    // Each run has its own server and directory, so several can go on at the same time without
    // mixing requests or logs.
    testsupport::LocalHttpServer server;
    server.SetAnswer(answer);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("services.json"),
                           nlohmann::json{{"checkUpdateUrl", url.empty() ? server.Url() : url}, {"signSecret", kSecret},
                                          {"connectTimeoutMs", 1000}, {"totalTimeoutMs", 1200}, {"maxBodyBytes", 4096}}
                               .dump());
    // The "-" after --report sends the report to standard output, which is parsed as JSON below;
    // the log goes to a file of its own.
    std::vector<std::string> args = {"--headless", "--channel", "HYKB", "--data-dir", dir.path(), "--seconds", "3", "--debug",
                                     "--log", dir.File("run.log"), "--channel-settings", dir.File("services.json"), "--report", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    LauncherRun r;
    r.run = testsupport::RunTarvo(args);
    // With exceptions off, broken output gives a discarded value instead of a throw, and the
    // caller can name the row that failed.
    r.report = nlohmann::json::parse(r.run.out, nullptr, false);
    r.log = testsupport::ReadFile(dir.File("run.log"));
    r.requests = server.Requests();
    return r;
}
}  // namespace

TEST(VersionCheck, TheLauncherHoldsBackAnOldBuildAndLetsEveryOtherAnswerIn) {
    // The build is 100, so 1.0.101 is newer and 1.0.100 is not. The slow row waits 5000 against a
    // total limit of 1200 ms, and the huge body of over 100000 bytes exceeds the limit of 4096.
    // Every failure to get a usable answer lets the player in; just the first row holds back.
    struct Case {
        const char* what;
        testsupport::LocalHttpServer::Answer answer;
        bool refused;
        std::vector<std::string> extra;
        bool heldBack;
        const char* check;
        const char* logLine;
    } cases[] = {
        {"too old", {200, Answer("100", "1", "1.0.101"), 0}, false, {}, true, "too-old", "版本比较低，需要弹窗"},
        {"up to date", {200, Answer("100", "1", "1.0.100"), 0}, false, {}, false, "up-to-date", "当前版本比较高,不需要弹窗"},
        {"no forced update", {200, Answer("100", "-1", "1.0.900"), 0}, false, {}, false, "up-to-date", "HYKBManager hide ui root"},
        {"another code", {200, Answer("200", "1", "1.0.900"), 0}, false, {}, false, "up-to-date", "HYKBManager hide ui root"},
        {"not a number", {200, Answer("100", "1", "1.0.new"), 0}, false, {}, false, "up-to-date", "当前版本比较高,不需要弹窗"},
        {"no result", {200, R"({"code":"100"})", 0}, false, {}, false, "no-result", "result 解析失败"},
        {"not JSON", {502, "<html>bad gateway</html>", 0}, false, {}, false, "unparseable", "解析失败"},
        {"slow", {200, Answer("100", "1", "1.0.101"), 5000}, false, {}, false, "unparseable", "timed out"},
        {"refused", {}, true, {}, false, "unparseable", "no connection"},
        {"huge", {200, std::string(100000, ' ') + Answer("100", "1", "1.0.101"), 0}, false, {}, false, "unparseable", "too large"},
        {"offline", {200, Answer("100", "1", "1.0.101"), 0}, false, {"--offline"}, false, "offline", "当前设备无网络，直接进游戏"},
    };
    std::vector<std::future<LauncherRun>> runs;
    // Each game runs for about three seconds, so the rows are started together. Default arguments
    // do not apply through a function pointer, which is why all three are passed.
    for (const Case& c : cases)
        runs.push_back(std::async(std::launch::async, RunLauncher, c.answer, c.refused ? testsupport::LocalHttpServer::RefusingUrl() : "", c.extra));
    // The futures were pushed in row order, so index i names the same row in both lists.
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        LauncherRun r = runs[i].get();
        ASSERT_EQ(r.run.exitCode, 0) << c.what << ": " << r.run.err;
        ASSERT_FALSE(r.report.is_discarded()) << c.what;
        EXPECT_EQ(r.report["launcher"]["shown"], c.heldBack) << c.what;
        EXPECT_EQ(r.report["launcher"]["check"], c.check) << c.what;
        // A failed version check is an expected outcome, so it must not be counted among the run's
        // errors.
        EXPECT_EQ(r.report["errors"], 0) << c.what << r.report["errorLines"].dump();
        EXPECT_NE(r.log.find(c.logLine), std::string::npos) << c.what;
        // The start panel hears of the launcher's end exactly when it lets the player in.
        EXPECT_EQ(r.log.find("call fcm") != std::string::npos, !c.heldBack) << c.what;
        EXPECT_EQ(r.log.find(kSecret), std::string::npos) << c.what << ": the secret is in the log";
        EXPECT_EQ(r.run.err.find(kSecret), std::string::npos) << c.what;
        // Offline, the launcher decides before sending, so the server must have seen nothing. The
        // std::string makes this compare the text and not the pointers.
        if (std::string(c.check) == "offline") {
            EXPECT_TRUE(r.requests.empty());
            continue;
        }
        // This run was pointed at an address other than the test's server, so there is no request
        // to look at.
        if (c.refused) continue;
        // No answer came through the time or size limit: code 0, no body.
        const bool answered = std::string(c.what) != "slow" && std::string(c.what) != "huge";
        // The line end is part of the search text, so a longer number or body that merely starts
        // the same way does not match.
        EXPECT_NE(r.log.find("版本检查 code : " + std::to_string(answered ? c.answer.status : 0) + "\n"), std::string::npos) << c.what;
        // Exactly one request, even for the slow and huge rows: a failure is not tried again.
        ASSERT_EQ(r.requests.size(), 1u) << c.what;
        // gameid, ac, ts, token in that order, the token signed with the secret.
        const std::string& body = r.requests[0].body;
        const std::string head = "gameid=200017&ac=readgameversion&ts=";
        // rfind with position 0 can match just at the start, which makes this a prefix test.
        ASSERT_EQ(body.rfind(head, 0), 0u) << body;
        const size_t amp = body.find("&token=");
        ASSERT_NE(amp, std::string::npos) << body;
        // The time comes from the run's own clock and cannot be known beforehand, so it is cut out
        // of the body and the token is computed again from it.
        const std::string ts = body.substr(head.size(), amp - head.size());
        // 7 is the length of "&token=". The rest of the body is compared, so nothing may follow
        // the token.
        EXPECT_EQ(body.substr(amp + 7), Md5::Hex("#200017&" + std::string(kSecret) + "*" + ts + "|")) << body;
        EXPECT_NE(r.log.find("版本检查 body : " + (answered ? c.answer.body : std::string()) + "\n"), std::string::npos) << c.what;
    }
}

TEST(VersionCheck, WithoutSettingsTheLauncherLetsThePlayerInAndAsksNobody) {
    testsupport::TempDir dir;
    // No settings file is passed, so the check has no address to ask. The launcher still appears
    // in the report, but not as shown.
    auto run = testsupport::RunTarvo({"--headless", "--channel", "HYKB", "--data-dir", dir.path(), "--seconds", "1", "--report", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto r = nlohmann::json::parse(run.out);
    EXPECT_EQ(r["launcher"]["shown"], false);
    EXPECT_EQ(r["launcher"]["check"], "not-configured");
    EXPECT_EQ(r["panels"][0], "StartPanel");
    // A level run and the other channels have no launcher.
    for (std::vector<std::string> args : {std::vector<std::string>{"--channel", "HYKB", "--level", "1"}, {"--channel", "TapTap"}, {}}) {
        // The common options are added after each row's own. This also gives the empty row a first
        // element, which the message below prints.
        args.insert(args.end(), {"--headless", "--data-dir", dir.path(), "--seconds", "1", "--report", "-"});
        auto other = testsupport::RunTarvo(args);
        ASSERT_EQ(other.exitCode, 0) << other.err;
        // Here the report has no launcher entry at all, unlike the run above, where it exists with
        // shown set to false.
        EXPECT_FALSE(nlohmann::json::parse(other.out).contains("launcher")) << args[0];
    }
}

TEST(VersionCheck, BadServiceOptionsAreRefusedBeforeTheRun) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("bad.json"), R"({"checkUpdateUrl": 7})");
    testsupport::WriteFile(dir.File("unknown.json"), R"({"endpoint": "http://x"})");
    // Each row needs a message that names what is wrong: the option, the file or the key. A key
    // that is not known is refused like a value of the wrong type, and missing.json is
    // deliberately not written.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--anti-addiction", "maybe"}, "--anti-addiction"},
        {{"--anti-addiction", "fail:soon"}, "code"},
        {{"--channel-settings", dir.File("missing.json")}, "missing.json"},
        {{"--channel-settings", dir.File("bad.json")}, "checkUpdateUrl"},
        {{"--channel-settings", dir.File("unknown.json")}, "endpoint"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // A single frame keeps the run short should an option be accepted after all; the exit code
        // would then expose it.
        args.insert(args.end(), {"--headless", "--frames", "1", "--data-dir", dir.path()});
        auto run = testsupport::RunTarvo(args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// The seeds of the version-answer fuzz target hold its invariants; only real answers are readable.
TEST(VersionCheck, TheFuzzSeedsHoldTheInvariants) {
    // Expectations are looked up by file name because a directory is listed in no fixed order.
    const std::map<std::string, bool> readable = {
        {"too-old.json", true}, {"not-forced.json", true}, {"numbers.json", true}, {"no-result.json", false}, {"html", false}};
    size_t seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/corpus/version")) {
        const std::string name = e.path().filename().string();
        auto it = readable.find(name);
        ASSERT_NE(it, readable.end()) << name << ": a seed without an expectation";
        ++seen;
        // An empty problem means the invariants held; ok tells separately whether the answer could
        // be read, so a seed may be unreadable and still pass.
        auto r = fuzzh::RunVersionAnswerInput(testsupport::ReadFile(e.path().string()));
        EXPECT_EQ(r.problem, "") << name;
        EXPECT_EQ(r.ok, it->second) << name;
    }
    // The lookup above catches a seed without an expectation; this count catches an expectation
    // whose seed is gone.
    EXPECT_EQ(seen, readable.size());
}

TEST(VersionCheck, TheEnvironmentWinsOverTheSettingsFile) {
    testsupport::TempDir dir;
    // The file sets three values: the address is to be overridden, the secret to survive an empty
    // variable, and the total limit to stay untouched by the environment.
    testsupport::WriteFile(dir.File("s.json"), R"({"checkUpdateUrl": "http://file.example/c", "signSecret": "from-the-file-16", "totalTimeoutMs": 900})");
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(dir.File("s.json"), error)) << error;
    ::setenv("TARVO_VERSION_CHECK_URL", "http://env.example/c", 1);
    ::setenv("TARVO_VERSION_CHECK_SECRET", "", 1);  // empty: the file's stays
    // Applied after the file is loaded, since the later step wins. The variables belong to the
    // whole process, so they are removed right after being read.
    s.ApplyEnvironment();
    ::unsetenv("TARVO_VERSION_CHECK_URL");
    ::unsetenv("TARVO_VERSION_CHECK_SECRET");
    EXPECT_EQ(s.checkUpdateUrl, "http://env.example/c");
    EXPECT_EQ(s.signSecret, "from-the-file-16");
    EXPECT_EQ(s.totalTimeoutMs, 900);
    // The file does not mention this limit, so it has to equal that of a fresh object; comparing
    // with one keeps the test right if the default changes.
    EXPECT_EQ(s.connectTimeoutMs, ServiceSettings{}.connectTimeoutMs);
}
