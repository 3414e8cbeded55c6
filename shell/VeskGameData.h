#pragma once
// One record of the cross-promotion catalogue: a title of the maker with its store pages.
#include <string>

#include "shell/Enums.h"

struct VeskGameData {
    EGameType gameType = EGameType::None;
    std::string name, introduce, nameEn, introduceEn, appleId;
    std::string androidUrl, android_TAP_URL, android_3839_URL, android_COOL_URL, android_4399_URL;
    std::string iconName, imagePath, packageName;

    // Chinese texts when the current language is a Chinese one, English texts otherwise.
    const std::string& GameName() const;
    const std::string& GameIntroduce() const;
};

// Two page addresses of a title (kept with the catalogue; unused by the game).
struct VeskGameJson {
    std::string qd_url, hd_url;
};
