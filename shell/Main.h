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
    VoidEvent gameLogicCB;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    std::string GetChannel();
    void InitUtid();
    void ResetUtid();
    void InitVeskGameData() {}  // the cross-promotion catalogue has no records in this build
    void SetCurGameType(EGameType t) { gameType = t; }
    void SetEnterGameNumber();
    int EnterGameNumber() const { return enterGameNumber; }
    void CallGameLogicCB() { gameLogicCB.Invoke(); }
    void OpenCurGameOnMarket(bool isKB);
    void OpenGameOnMarket(const VeskGameData* data, bool isKB);
    void AndroidNativeShare(const std::string& shareText);
    bool CheckInstall(const std::string& packageName);
    void CallKBFcm() {}
    const VeskGameData* GetVeskGameData(EGameType t) const;

private:
    void LogTitleAndChannel(const char* channelLabel);
};
