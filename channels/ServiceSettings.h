#pragma once
// Settings of the channels' outside services that must not ship in the code or the assets: the version
// check's endpoint and signing secret, and its time limits. They come from a settings file
// (--channel-settings FILE) and from the environment, which wins:
//   TARVO_VERSION_CHECK_URL, TARVO_VERSION_CHECK_SECRET
// See docs/channels.md. The secret is never written to the log.
#include <cstddef>
#include <string>

struct ServiceSettings {
    std::string checkUpdateUrl;
    std::string signSecret;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    size_t maxBodyBytes = 64 * 1024;

    // This run's settings.
    static ServiceSettings& Current();
    // Reads a JSON object with any of "checkUpdateUrl", "signSecret", "connectTimeoutMs",
    // "totalTimeoutMs", "maxBodyBytes"; false with a message naming the file and the field.
    bool LoadFile(const std::string& path, std::string& error);
    // Takes the environment's values where they are set and not empty.
    void ApplyEnvironment();
};
