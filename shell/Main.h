#pragma once
// The first manager of the application: title and channel, version label, user id, shell services.
#include <string>
#include <vector>

#include "foundation/Events.h"
#include "foundation/Singleton.h"
#include "shell/Enums.h"
#include "shell/VeskGameData.h"

class Main : public Singleton<Main> {
public:
    static constexpr int m_targetFrameRate = 30;
    // Set by the command line: the logger stays on whatever the scene says.
    static inline bool forceDebug = false;
    // Set by the command line: the configured channel, as an EChannelType value (-1: as the scene says).
    static inline int channelOverride = -1;

    bool isDebug = false;
    std::string showVersion;
    std::string startShowVersion;
    std::string identifier;
    int curVersion = 0;
    std::string utid;
    EGameType gameType = EGameType::None;
    EChannelType channelType = EChannelType::None;
    std::vector<VeskGameData> veskGameDataList;
    const VeskGameData* curGameData = nullptr;
    std::vector<EGameType> adGameList;
    int enterGameNumber = 0;
    bool sdkCallGameLigic = true;
    float storeRetryIn = 0;
    VoidEvent gameLogicCB;

    void Awake() override;
    void Start() override;
    // Writes progress the store refused before, and tells the player once when it cannot be saved.
    void Update() override;
    void OnApplicationQuit() override;
    static constexpr float kStoreRetrySeconds = 2;

    std::string GetChannel();
    void InitUtid();
    void ResetUtid();
    // Rebuilds the cross-promotion catalogue from Config/VeskGames.json (the extra row on AppleStore).
    void InitVeskGameData();
    VeskGameData CreateVeskGameData(const std::string& nameCN, const std::string& introduceCN, const std::string& nameEN,
                                    const std::string& introduceEN, const std::string& appleId, const std::string& androidUrl,
                                    const std::string& tapUrl, const std::string& coolApkUrl, const std::string& kbUrl,
                                    const std::string& url4399, const std::string& iconFileName, EGameType gameType,
                                    const std::string& packageName);
    void SetCurGameType(EGameType t) { gameType = t; }
    void SetEnterGameNumber();
    int EnterGameNumber() const { return enterGameNumber; }
    void CallGameLogicCB() { gameLogicCB.Invoke(); }
    void OpenCurGameOnMarket(bool isKB);
    void OpenGameOnMarket(const VeskGameData* data, bool isKB);
    void AndroidNativeShare(const std::string& shareText);
    bool CheckInstall(const std::string& packageName);
    void CallKBFcm() {}
    // First record of the title, or nullptr.
    const VeskGameData* GetVeskGameData(EGameType t) const;
    // This build's record (also kept in curGameData).
    const VeskGameData* GetCurVeskGameData();
    // A random record of another title; nullptr when the catalogue holds no other title.
    const VeskGameData* GetRandomVeskGameData() const;
    // A random title of adGameList; nullptr for an empty list or a title without a record.
    const VeskGameData* GetRandomAdGameData() const;

private:
    void LogTitleAndChannel(const char* channelLabel);
};
