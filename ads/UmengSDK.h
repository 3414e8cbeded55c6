#pragma once
// The analytics wrapper: level start, finish and failure, and the player's level. The service of this
// build is a local one: each report is one JSON line appended to "analytics.jsonl" in the data folder
// (nothing leaves the machine). A line holds the event, its value, the channel, the game time and a
// one-way hash of the user id, never the id itself. On the editor platforms the calls only log.
#include <string>

#include "foundation/Singleton.h"

class UmengSDK : public Singleton<UmengSDK> {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void Awake() override;
    void InitUmeng();
    void StartLevel(const std::string& levelId);
    void FinishLevel(const std::string& levelId);
    void FailLevel(const std::string& levelId);
    void PlayerLevel(int level);

    // Where the lines go ("" until InitUmeng, or without a data folder).
    const std::string& File() const { return file_; }
    // The hash written in place of a user id.
    static std::string UserHash(const std::string& utid);

private:
    void Write(const char* event, const std::string& value);
    bool started_ = false;
    std::string file_, channel_, user_;
};
