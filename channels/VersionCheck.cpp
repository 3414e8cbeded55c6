/*
 * Signs the store's version request and turns the answer into a verdict, without touching shared
 * state. Timestamp(), Token() and Form() build the request in that order, the same ts going into
 * the last two. Judge() reads the reply's fields as text and, when the reply asks for an update,
 * compares the last piece of its version with the build's number.
 */
#include "channels/VersionCheck.h"

#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>

#include "foundation/Md5.h"

namespace versioncheck {

int64_t Timestamp(int64_t localMillis) {
    constexpr int64_t kEightHoursMs = 8LL * 3600 * 1000;
    const int64_t ms = localMillis - kEightHoursMs;
    // Division truncates toward zero, so a negative remainder is moved up: 28,799,400 gives ms =
    // -600, then q = -1 and r = 400, and the result is -1.
    int64_t q = ms / 1000, r = ms % 1000;
    if (r < 0) {  // floor division
        q -= 1;
        r += 1000;
    }
    // On an exact half, an odd q goes up and an even one stays: 2,500 ms gives 2, 3,500 ms gives
    // 4.
    if (r > 500 || (r == 500 && (q & 1))) ++q;
    return q;
}

std::string Token(const std::string& gameId, const std::string& secret, const std::string& ts) {
    return Md5::Hex("#" + gameId + "&" + secret + "*" + ts + "|");
}

eng::HttpForm Form(const std::string& gameId, const std::string& ts, const std::string& token) {
    return {{"gameid", gameId}, {"ac", "readgameversion"}, {"ts", ts}, {"token", token}};
}

const char* VerdictName(Verdict v) {
    switch (v) {
        case Verdict::Unparseable: return "unparseable";
        case Verdict::NoResult: return "no-result";
        case Verdict::LetIn: return "up-to-date";
        case Verdict::HoldBack: return "too-old";
    }
    return "unparseable";
}

// "1.2.35" gives 35 and " +7 " gives 7, while "1.2." and "1.2b" give -1. A real "-1" cannot be
// told apart from a failure.
int LastVersionPiece(const std::string& version) {
    const size_t dot = version.rfind('.');
    std::string piece = dot == std::string::npos ? version : version.substr(dot + 1);
    size_t b = 0, e = piece.size();
    while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
    bool negative = false;
    if (b < e && (piece[b] == '+' || piece[b] == '-')) negative = piece[b++] == '-';
    if (b == e) return -1;
    long long v = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(piece[i]))) return -1;
        v = v * 10 + (piece[i] - '0');
        // Checked at each digit so that v cannot overflow on long input. The extra 1 lets the size
        // of INT_MIN through until the sign is applied.
        if (v > 1LL + INT_MAX) return -1;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return -1;
    return int(v);
}

namespace {
// A string field; a number stands for its decimal text, anything else for the empty string.
std::string Text(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // This lets a reply carrying the number 100 match the text "100" that Judge() compares with.
    if (it->is_number()) return it->dump();
    return {};
}
}  // namespace

Outcome Judge(const std::string& body, int curVersion) {
    Outcome out;
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return out;
    out.data.code = Text(j, "code");
    auto result = j.find("result");
    if (result == j.end() || !result->is_object()) {
        out.verdict = Verdict::NoResult;
        return out;
    }
    CheckUpdateResultData& r = out.data.result;
    r.msg = Text(*result, "msg");
    r.download_url = Text(*result, "download_url");
    r.force_update = Text(*result, "force_update");
    r.tiptxt = Text(*result, "tiptxt");
    r.last_client_version = Text(*result, "last_client_version");
    out.verdict = Verdict::LetIn;
    // A missing force_update is "" and so still asks for the comparison. With "1.0.12", build 11
    // is held back and build 12 is let in; an unreadable version is -1, which lets in build 0 and
    // above.
    if (out.data.code == "100" && r.force_update != "-1") {
        out.latestVersion = LastVersionPiece(r.last_client_version);
        if (curVersion < out.latestVersion) out.verdict = Verdict::HoldBack;
    }
    return out;
}

}  // namespace versioncheck
