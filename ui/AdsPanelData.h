#pragma once
// One cross-promotion row of the ads panel.
#include <string>

#include "shell/Enums.h"

struct AdsPanelData {
    ETipType tipType = ETipType::OPEN_URL;
    std::string appID;      // the promoted app's package id
    std::string url;        // web address
    std::string imagePath;  // sprite resource: "UI/Art/AdsImage/" + the given name

    AdsPanelData() = default;
    // The title is not stored.
    AdsPanelData(ETipType _tipType, EGameType /*_gameType*/, std::string _appID, std::string _url, const std::string& _imagePath)
        : tipType(_tipType), appID(std::move(_appID)), url(std::move(_url)), imagePath("UI/Art/AdsImage/" + _imagePath) {}
};
