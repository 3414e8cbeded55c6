#pragma once
// How game data reads localized texts: a key goes in, the text of the current language comes out.
// Until the localization manager is wired in, the key itself is the text.
#include <functional>
#include <string>

using TextLookup = std::function<std::string(const std::string& key)>;

inline std::string KeyAsText(const std::string& key) { return key; }
