/*
 * Gathers the fixed texts and numbers that other code shares, so that a writer and a reader of a
 * key or event use the same spelling. The constants are compile-time values, while the address
 * functions ask UrlConfig at each call and so follow its loading and reloading. Text constants are
 * plain pointers: compare their content, for example through std::string, not two pointers with
 * ==.
 */
#pragma once
// Constants of the framework: resource folders, store keys, bus events, tuning values. Web
// addresses are configuration (Config/Urls.json) and are read through functions.
#include <string>

#include "foundation/UrlConfig.h"

struct UConst {
    static constexpr const char* APP_ID = "";

    // Resource folders.
    static constexpr const char* TipDataImagePath = "UI/Art/AdsImage/";
    // The folder ends in a slash, so a resource name can be appended directly.
    static constexpr const char* VeskGameIconPath = "UI/Art/ICON/";

    // UI templates and items.
    static constexpr const char* UI_AdsPanel = "AdsPanel";
    static constexpr const char* UI_MessageBoxUI = "MessageBoxUI";
    static constexpr const char* UI_MessageTipUI = "MessageTipUI";
    static constexpr const char* Item_VeskGameItem = "VeskGameItem";

    // Store keys.
    static constexpr const char* EnterGameNumber = "EnterGameNumber_u";
    static constexpr const char* Key_UTID = "userTimeId";
    static constexpr const char* Key_GameName = "CurGameName";
    static constexpr const char* Key_SystemLanguage = "systemLanguage";
    static constexpr const char* Key_Show_Privacy = "showPrivacy";
    // "{0}" is a placeholder in the form Util::Format fills: with the argument "3" this becomes
    // "archieve3cur", giving each number its own key.
    static constexpr const char* Key_AchievementCurValue = "archieve{0}cur";
    static constexpr const char* Key_AchievementNew = "archieveNew";
    // With the argument "7" this becomes "cleartime7".
    static constexpr const char* Key_ClearTime = "cleartime{0}";
    static constexpr const char* Key_IsGetTip = "isgettip{0}";
    static constexpr const char* Key_UseStartPrivacy = "useStartP";
    // Differs from Key_UseStartPrivacy by the final S only; the two are separate entries.
    static constexpr const char* Key_UseStartPrivacyStr = "useStartPS";
    static constexpr const char* Key_UseUmengSDK = "useUmeng";

    // Bus events.
    static constexpr const char* Event_Update_Tip_Count = "Event_Update_Tip_Count";
    // Sender and listener meet only through this text, which is spelled differently from the
    // constant's name.
    static constexpr const char* Event_LanguageChanage = "language_change";
    static constexpr const char* Event_HYKBLogicFinish = "HYKB_LogicFinish";

    // Analytics events.
    static constexpr const char* UM_Event_RewardVideo_EngineAds = "RewardVideo_EngineAds";
    static constexpr const char* UM_Event_RewardVideo_Admob = "RewardVideo_Admob";
    static constexpr const char* UM_Event_RewardVideo_GDT = "RewardVideo_GDT";

    // A heading and four lines of advice on healthy gaming, separated by line breaks inside the
    // text.
    static constexpr const char* HealthGameTip =
        "健康游戏忠告\n抵制不良游戏,拒绝盗版游戏.\n注意自我保护,谨防受骗上当.\n适度游戏益脑,沉迷游戏伤身.\n合理安排时间,享受健康生活.";

    static constexpr const char* Permission_QUERY_ALL_PACKAGES = "android.permission.QUERY_ALL_PACKAGES";
    static constexpr const char* Permission_GET_INSTALLED_APPS = "android.permission.GET_INSTALLED_APPS";

    static constexpr const char* Language_zh_CN = "zh_CN";
    static constexpr const char* Language_zh_TW = "zh_TW";
    // Holds the same text as Language_es; the longer form "es_ES" matches only Language_es_ES2.
    static constexpr const char* Language_es_ES = "es";
    static constexpr const char* Language_es_ES2 = "es_ES";
    static constexpr const char* Language_zh = "zh";
    static constexpr const char* Language_cn = "cn";
    static constexpr const char* Language_es = "es";
    static constexpr const char* Platform_IOS = "ios";
    static constexpr const char* Platform_Android = "android";

    static constexpr const char* Sound_Button_Click = "";
    static constexpr const char* Sound_Button_Error = "";

    // Tuning values.
    static constexpr int Value_SuperStateTime = 2147483647;  // seconds: in effect until cleared
    static constexpr float GravityScaleD = 12;
    // Util::GetStringByTime shows this as "02:30".
    static constexpr int SKIP_CLEAR_TIME = 150;  // seconds recorded for a skipped level
    static constexpr float UnitMoveSpeed = 4.0f;

    // Web addresses (configuration).
    static const std::string& PrivacyUrl() { return UrlConfig::Get(UrlConfig::PrivacyUrl); }
    static const std::string& UserAgreementUrl() { return UrlConfig::Get(UrlConfig::UserAgreementUrl); }
    static const std::string& PrivacyUrl_Qalm() { return UrlConfig::Get(UrlConfig::PrivacyUrl_Qalm); }
    static const std::string& UserAgreementUrl_Qalm() { return UrlConfig::Get(UrlConfig::UserAgreementUrl_Qalm); }
    static const std::string& PrivacyUrl_Google() { return UrlConfig::Get(UrlConfig::PrivacyUrl_Google); }
    static const std::string& Value_ForumUrl() { return UrlConfig::Get(UrlConfig::ForumUrl); }
};
