#pragma once
// The per-build settings record of the outside services: identifiers and keys issued by each service,
// read from the resource "Config/SDKDataV2.json". Every value is configuration; none is ever shown to
// the player, and the keys and tokens are never logged.
#include <string>
#include <vector>

#include "shell/Enums.h"

struct SDKDataV2 {
    static constexpr const char* kResource = "Config/SDKDataV2";

    EGameType gameType = EGameType::None;
    std::string appName;
    int appOri = 0;
    std::string umAndroidKey, umIOSKey;
    std::string hykbGameId;
    std::string game4399Id;
    std::string tapAppId, tapClientId, tapClientToken, tapServerUrl;
    std::string topOnAndroidAppId, topOnAndroidAppKey, topOnAndroidInterPlacementId, topOnAndroidRewardVideoPlacementId;
    std::string topOnIOSAppId, topOnIOSAppKey, topOnIOSInterPlacementId, topOnIOSRewardVideoPlacementId;
    std::string admobAndroidAppID, admobAndroidBannerID, admobAndroidInterstitialID, admobAndroidRewardVideoID,
        admobAndroidNatieID;
    std::string admobIOSAppID, admobIOSBannerID, admobIOSInterstitialID, admobIOSRewardVideoID, admobIOSNatieID;
    int tapAdnMediaId = 0;
    std::string tapAdnMediaKey;
    int tapAdnRewardId = 0, tapAdnSplashId = 0, tapAdnInterId = 0;

    // Fills `out` from the JSON text; false with one message per problem (file, field, what is wrong).
    // Fields the text leaves out keep their defaults; unknown fields are problems.
    static bool Parse(const std::string& text, SDKDataV2& out, std::vector<std::string>& errors);
    // The record of the resource; an unreadable or bad file is logged as errors and gives the defaults.
    static SDKDataV2 Load();
};
