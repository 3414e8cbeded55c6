/*
 * Converts the shell's title and channel enumerations to and from text and registers them, with
 * three smaller enumerations, for reflection. The tables and loops rely on the numeric values of
 * the members, so a change to an enumeration has to be repeated here.
 */
#include "shell/Enums.h"

#include <string>

#include "engine/reflect/Register.h"

namespace {
// Indexed by the EChannelType value, so the order must match: TapTap is 6 in both.
const char* kChannels[] = {"GooglePlay", "AppleStore", "HYKB", "CoolApk", "Game4399", "WDJ", "TapTap",
                           "Game7723", "CCZS", "TapIO", "MoMoYu", "DYOffical", "MiniGame_TapTap", "None"};
std::string GameTypeName(int i) { return i == 18 ? "None" : "Title" + std::to_string(i); }
}  // namespace

const char* EGameTypeName(EGameType t) {
    // Names are built on first use and kept, so the returned pointers stay valid; 43 slots cover 0
    // to 42.
    static std::string names[43];
    int i = int(t);
    if (i < 0 || i > 42) return "None";
    if (names[i].empty()) names[i] = GameTypeName(i);
    return names[i].c_str();
}

const char* EChannelTypeName(EChannelType c) {
    int i = int(c);
    return i >= 0 && i <= 13 ? kChannels[i] : "None";
}

EChannelType EChannelTypeFromNative(const std::string& s) {
    // AppleStore and MiniGame_TapTap have no native string.
    for (int i = 0; i < 13; ++i)
        if (i != 1 && i != 12 && s == kChannels[i]) return EChannelType(i);
    return EChannelType::None;
}

// On false, out is left alone. "None" is a valid name and gives true, which tells it apart from an
// unknown one.
bool EChannelTypeFromName(const std::string& name, EChannelType& out) {
    for (int i = 0; i <= 13; ++i)
        if (name == kChannels[i]) {
            out = EChannelType(i);
            return true;
        }
    return false;
}

TARVO_REGISTER(RegisterShellEnums) {
    std::vector<std::pair<std::string, int>> games;
    for (int i = 0; i <= 42; ++i) games.push_back({GameTypeName(i), i});
    eng::RegisterEnum<EGameType>("EGameType", games);
    std::vector<std::pair<std::string, int>> ch;
    for (int i = 0; i <= 13; ++i) ch.push_back({kChannels[i], i});
    eng::RegisterEnum<EChannelType>("EChannelType", ch);
    eng::RegisterEnum<EADType>("EADType", {{"EngineAds", 0}, {"Admob", 1}, {"Gad", 2}, {"TT", 3}, {"Yomob", 4}, {"TopOn", 5}, {"AU4399", 6}, {"None", 7}});
    eng::RegisterEnum<GameOrientation>("GameOrientation", {{"Portrait", 0}, {"Landscape", 1}});
    eng::RegisterEnum<ETipType>("ETipType", {{"OPEN_URL", 0}, {"APP_STORE", 1}, {"QUN", 2}});
}
