#pragma once
// The store's two services this game uses, anti-addiction and update prompt, as the desktop build has
// them: no store app runs here, so each answers with the outcome chosen for the run (the command line's
// --anti-addiction, or a test). Listeners are called on the main thread, one frame after the call.
#include <functional>
#include <string>

struct HykbUser {
    std::string userId;
};

class HykbServices {
public:
    struct Outcome {
        bool success = true;
        bool withUser = true;               // a success carries a user record
        std::string userId = "desktop-player";
        int code = 0;                       // failures only
        std::string message;
    };
    struct Listener {
        std::function<void(const HykbUser* user)> onSuccess;  // user may be null
        std::function<void(int code, const std::string& message)> onFailure;
    };

    // What the services answer in this run (tests and --anti-addiction set them).
    static Outcome& AntiAddictionOutcome();
    static Outcome& UpdatePromptOutcome();
    // "pass", "pass:USERID", "pass-no-user", "fail:CODE" or "fail:CODE:MESSAGE".
    static bool ParseOutcome(const std::string& text, Outcome& out, std::string& error);
    // Back to a plain success for both.
    static void Reset();

    static void InitAntiAddiction(const std::string& gameId, int orientation, Listener listener);
    static void InitUpdatePrompt(const std::string& gameId, int orientation, Listener listener);
};
