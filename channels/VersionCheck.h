#pragma once
// The store's version check: how the request is signed and what its answer means. Pure functions, so
// that the launcher, the tests and the fuzz target share them.
#include <cstdint>
#include <string>

#include "engine/net/Http.h"

// The JSON answer; field names are its keys.
struct CheckUpdateResultData {
    std::string msg, download_url, force_update, tiptxt, last_client_version;
};
struct CheckUpdateData {
    std::string code;
    CheckUpdateResultData result;
};

namespace versioncheck {

// Seconds from 1970-01-01 08:00:00 to the local clock time `localMillis` (milliseconds since
// 1970-01-01 00:00 of the local clock), rounded to the nearest second, ties to even.
int64_t Timestamp(int64_t localMillis);
// 32 lower-case hex digits: MD5 of "#" + gameId + "&" + secret + "*" + ts + "|".
std::string Token(const std::string& gameId, const std::string& secret, const std::string& ts);
// The form fields in the order the endpoint expects them.
eng::HttpForm Form(const std::string& gameId, const std::string& ts, const std::string& token);

enum class Verdict {
    Unparseable,  // the body is not JSON (or not an object)
    NoResult,     // no "result" object
    LetIn,        // the build is recent enough, or the answer does not ask for an update
    HoldBack,     // the store knows a newer build the player must take
};
const char* VerdictName(Verdict v);

struct Outcome {
    Verdict verdict = Verdict::Unparseable;
    CheckUpdateData data;
    int latestVersion = -1;  // the last piece of last_client_version; -1 when it is not a number
};

// Reads the answer body and compares it with this build's version code.
Outcome Judge(const std::string& body, int curVersion);
// The last "."-separated piece of `version` as an int (surrounding blanks and a sign allowed); -1 when
// it is not a whole number that fits.
int LastVersionPiece(const std::string& version);

}  // namespace versioncheck
