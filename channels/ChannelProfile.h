#pragma once
// What each distribution channel has: its buttons, links, texts, ad pacing and services, one record per
// channel, read from Config/Channels.json. Code asks the record of the running channel instead of
// branching on the channel itself.
#include <string>
#include <vector>

#include "shell/Enums.h"

struct VeskGameData;

struct ChannelProfile {
    std::string name;  // the EChannelType member

    // Store pages: catalogue fields of a title's record (android_TAP_URL, android_3839_URL, ...).
    std::string storePage = "android_TAP_URL";   // this game's page on the channel's store
    std::string kbStorePage = "android_3839_URL";  // the page asked for as "the HYKB page"
    // The studio's page of games: a name of Config/Urls.json, or "store" for this game's store page.
    std::string moreGames = "DeveloperPage_TapTap";
    // The forum and walkthrough buttons: "url" (the forum deep link), "log" (a log line) or "store".
    std::string forum = "store";
    std::string logName;  // how log lines name the channel ("4399 forum")
    // The share button: the text after the game's line, and the catalogue field of the page; an empty
    // text shares nothing.
    std::string shareText, sharePage;

    bool shareButton = true, forumButton = true, moreButton = true, ageButton = true;
    bool moreButtonTinted = false;  // the more button takes the Hard level colour
    bool walkthroughButton = true;  // on the result panel
    bool promoCard = true;          // the result panel's cross-promotion card
    // The extra levels open after Normal's last level (with a hint when they are still shut) instead of
    // at the catalogue's placeholder.
    bool exOpensAfterNormal = false;
    std::string exLevelText = "level_ex_baoOther";  // text key of the extra levels' tab
    int interstitialCountdown = 3;                  // result screens before the first interstitial

    // Legal documents.
    bool protocolPrompt = false;        // the first-start protocol panel
    std::string protocolPrivacy;        // its privacy link: "" (none), "document" or "document4399"
    std::string settingsPrivacy = "PrivacyUrl";  // a name of Config/Urls.json, or "document4399"
    bool userAgreementInGame = false;   // the settings' user agreement opens the in-game document
    bool userAgreementButton = true;    // settings
    bool qqButton = true;               // settings and information panel
    bool rateUsInSettings = true;
    std::string meshTextVariant;        // level texts' channel variant: "", "kb" or "4399"
    bool systemLanguage = true;         // the first language follows the system
    bool catalogueExtra = false;        // the catalogue's extra record is listed

    // The older ad manager starts without the consent dialog: always, or for the listed titles.
    bool consentFree = false;
    std::vector<int> consentFreeTitles;

    // Start-up: the scene a run starts in ("" for the main one) and the channel services the ad
    // manager starts ("HYKB", "TapTap").
    std::string launcherScene;
    std::vector<std::string> services;
    bool HasService(const std::string& s) const;
    // The forum or walkthrough button (`what` names it in the log line of channels without one).
    void OpenForum(const std::string& what) const;

    // The page of a catalogue record named by one of the page fields above ("" for an empty name).
    static const std::string& Page(const VeskGameData& d, const std::string& field);

    static const ChannelProfile& Of(EChannelType c);
    // The running channel's record (Util::CurrentChannel()).
    static const ChannelProfile& Current();
    // Reads a channel table from JSON text; problems name the file, the channel and the field.
    static std::vector<ChannelProfile> Parse(const std::string& text, const std::string& file, std::vector<std::string>& problems);
};
