/*
 * Stands in for the store's services by replaying a preset outcome. Callers set the two shared
 * outcomes directly or through ParseOutcome(), and each Init call hands its outcome to the
 * listener through the world's scheduler. An outcome must be set before the Init call that should
 * report it.
 */
#include "channels/HykbServices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/World.h"

HykbServices::Outcome& HykbServices::AntiAddictionOutcome() {
    static Outcome o;
    return o;
}

HykbServices::Outcome& HykbServices::UpdatePromptOutcome() {
    static Outcome o;
    return o;
}

void HykbServices::Reset() {
    AntiAddictionOutcome() = Outcome{};
    UpdatePromptOutcome() = Outcome{};
}

// `out` is written only when the whole text is accepted, so a bad option leaves the earlier
// outcome in place.
bool HykbServices::ParseOutcome(const std::string& text, Outcome& out, std::string& error) {
    Outcome o;
    if (text == "pass") {
        out = o;
        return true;
    }
    if (text == "pass-no-user") {
        o.withUser = false;
        out = o;
        return true;
    }
    // "pass:" with nothing after it fails the size test and ends in the error at the bottom.
    if (text.rfind("pass:", 0) == 0 && text.size() > 5) {
        o.userId = text.substr(5);
        out = o;
        return true;
    }
    if (text.rfind("fail:", 0) == 0) {
        const std::string rest = text.substr(5);
        // Only the first colon splits: "fail:2005:late:again" gives code 2005 and the message
        // "late:again".
        const size_t colon = rest.find(':');
        const std::string num = rest.substr(0, colon);
        char* end = nullptr;
        // strtol reports overflow through errno but does not clear it, so it is zeroed first. The
        // test on *end rejects "20x", and the int bounds matter where long is wider than int.
        errno = 0;
        const long code = num.empty() ? 0 : std::strtol(num.c_str(), &end, 10);
        if (num.empty() || !end || *end || errno == ERANGE || code < INT_MIN || code > INT_MAX) {
            error = "the failure needs a whole-number code, e.g. fail:2005";
            return false;
        }
        o.success = false;
        o.code = int(code);
        o.message = colon == std::string::npos ? "refused" : rest.substr(colon + 1);
        out = o;
        return true;
    }
    error = "expected pass, pass:USERID, pass-no-user, fail:CODE or fail:CODE:MESSAGE, not \"" + text + "\"";
    return false;
}

namespace {
void Answer(const HykbServices::Outcome& o, HykbServices::Listener listener) {
    // The outcome is captured by copy, so changing it after the call does not alter this answer.
    // The user record lives only during the callback; a listener must copy what it keeps.
    eng::W().Schedule(0, [o, listener = std::move(listener)] {
        if (o.success) {
            HykbUser user{o.userId};
            if (listener.onSuccess) listener.onSuccess(o.withUser ? &user : nullptr);
        } else if (listener.onFailure) {
            listener.onFailure(o.code, o.message);
        }
    });
}
}  // namespace

void HykbServices::InitAntiAddiction(const std::string&, int, Listener listener) { Answer(AntiAddictionOutcome(), std::move(listener)); }

void HykbServices::InitUpdatePrompt(const std::string&, int, Listener listener) { Answer(UpdatePromptOutcome(), std::move(listener)); }
