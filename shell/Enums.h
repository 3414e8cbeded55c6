#pragma once
#include <string>
// Title, channel and layout enumerations of the framework.

// Title identifier: 43 members numbered 0..42; 18 is None; this game is 17.
enum class EGameType {
    Title0, Title1, Title2, Title3, Title4, Title5, Title6, Title7, Title8, Title9, Title10, Title11, Title12, Title13,
    Title14, Title15, Title16, Title17, None, Title19, Title20, Title21, Title22, Title23, Title24, Title25, Title26,
    Title27, Title28, Title29, Title30, Title31, Title32, Title33, Title34, Title35, Title36, Title37, Title38,
    Title39, Title40, Title41, Title42
};

enum class EChannelType {
    GooglePlay = 0, AppleStore = 1, HYKB = 2, CoolApk = 3, Game4399 = 4, WDJ = 5, TapTap = 6, Game7723 = 7,
    CCZS = 8, TapIO = 9, MoMoYu = 10, DYOffical = 11, MiniGame_TapTap = 12, None = 13
};

enum class EADType { EngineAds = 0, Admob = 1, Gad = 2, TT = 3, Yomob = 4, TopOn = 5, AU4399 = 6, None = 7 };
enum class GameOrientation { Portrait = 0, Landscape = 1 };
enum class ETipType { OPEN_URL = 0, APP_STORE = 1, QUN = 2 };

const char* EGameTypeName(EGameType t);
const char* EChannelTypeName(EChannelType c);
// Member whose native string equals s exactly; None for any other string.
EChannelType EChannelTypeFromNative(const std::string& s);
bool EChannelTypeFromName(const std::string& name, EChannelType& out);
