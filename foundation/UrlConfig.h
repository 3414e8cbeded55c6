#pragma once
// Web addresses of the game, read from the settings file "Config/Urls.json" below the assets folder
// (a JSON object of name -> address). Missing names, or a missing or broken file, fall back to the
// built-in defaults, which equal the shipped file.
#include <string>
#include <string_view>
#include <vector>

class UrlConfig {
public:
    // The address for `key`; empty for an unknown key. The file is read on first use and again
    // whenever the assets folder changes.
    static const std::string& Get(std::string_view key);
    // Reads the file again (problems are logged, one line each).
    static void Reload();
    // Names that have a built-in default.
    static std::vector<std::string> Keys();

    // Names used by the code.
    static constexpr const char* PrivacyUrl = "PrivacyUrl";
    static constexpr const char* UserAgreementUrl = "UserAgreementUrl";
    static constexpr const char* PrivacyUrl_Qalm = "PrivacyUrl_Qalm";
    static constexpr const char* UserAgreementUrl_Qalm = "UserAgreementUrl_Qalm";
    static constexpr const char* PrivacyUrl_Google = "PrivacyUrl_Google";
    static constexpr const char* PrivacyUrl_4399 = "PrivacyUrl_4399";
    static constexpr const char* ChildrenPrivacyUrl = "ChildrenPrivacyUrl";
    static constexpr const char* ForumUrl = "Value_ForumUrl";
    static constexpr const char* DeveloperPageHYKB = "DeveloperPage_HYKB";
    static constexpr const char* DeveloperPageGooglePlay = "DeveloperPage_GooglePlay";
    static constexpr const char* DeveloperPageTapTap = "DeveloperPage_TapTap";
    static constexpr const char* QQGroup = "QQGroup";
    static constexpr const char* Bilibili = "Bilibili";
    static constexpr const char* XiaoHongShu = "XiaoHongShu";
    static constexpr const char* MarketDetails = "MarketDetails";
    static constexpr const char* VideoSite = "VideoSite";  // walkthrough videos: + "/video/" + reference
    static constexpr const char* PromoGamePage = "PromoGamePage";  // the game the promotion slideshow shows
};
