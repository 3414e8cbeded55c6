#pragma once
// The framework's shared static helpers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Services.h"
#include "shell/Enums.h"

namespace eng {
class Camera;
}

// Pixels read back from a render: rows top first, 3 bytes (R, G, B) per pixel.
struct Texture2D {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

class Util {
public:
    // Copies `tmpl` (under `parent` when given) at local position 0 and scale 1, activates it and
    // returns its T component.
    template <class T>
    static T* CreateItem(const eng::GameObject* tmpl, eng::Transform* parent) {
        eng::GameObject* go = CreateItemObject(tmpl, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static eng::GameObject* CreateItemObject(const eng::GameObject* tmpl, eng::Transform* parent);

    // Store pages and social pages (addresses from Config/Urls.json).
    static void MoreGame();
    static void JionQQ();
    static void FollowBB();
    static void FollowXiaoHongShu();
    // The market's details page with `bundleId` (URL-encoded) as its "id".
    static void OpenOnMarket(const std::string& bundleId);
    static std::string MarketDetailsUrl(const std::string& bundleId);
    // "%XX" for every byte but unreserved characters (RFC 3986).
    static std::string UrlEncode(const std::string& s);

    // Android runtime permissions (never granted off Android).
    static bool HasPermission(const std::string& perStr);
    static void RequestPermission(const std::string& permission);

    // Two digits at least (5 -> "05").
    static std::string NumFormatting(int num);
    // mm:ss below an hour, hh:mm:ss otherwise.
    static std::string GetStringByTime(int sec);
    static std::string GetStringByTimeCN(int sec);
    static std::string GetStringByTimeEN(int sec);

    // Whether today's local date is on or after the date.
    static bool DateTimeLimit(int year, int month, int day);
    // Whole seconds since 0001-01-01 00:00.
    static int64_t DateTime2SecondTime(const eng::DateTime& dt);
    // Milliseconds since 1970-01-01 00:00 UTC, `date` read as UTC.
    static int64_t DateTime2Mesc(const eng::DateTime& date);
    // 1970-01-01 UTC plus `t` milliseconds, as local time.
    static eng::DateTime Msec2DateTime(int64_t t);
    // Local year, month and day without leading zeros ("2026115").
    static std::string GetTodayTimeStr();

    // Membership tests; a missing or empty collection gives false.
    static bool IsIntExistArray(int val, std::span<const int> arr);
    static bool IsIntExistIntList(int val, const std::vector<int>* arr);
    template <class T>
    static bool IsTExistTList(const T* val, const std::vector<T>* arr) {
        if (!val || !arr) return false;
        for (const T& x : *arr)
            if (x == *val) return true;
        return false;
    }

    // Each string as an int; none for a missing list or a string that is not an integer (logged).
    static std::optional<std::vector<int>> ConventStringList2IntList(const std::vector<std::string>* strList);
    static std::optional<std::vector<int>> ConventString2IntBySplitSign(const std::string& splitStr, char sign);

    // key=value lines (parts after a second "=" are dropped; a later key replaces an earlier one).
    static std::map<std::string, std::string> String2Map(const std::vector<std::string>& lines);
    // A text resource ("Config/Foo" -> Config/Foo.txt) read with String2Map; empty when missing.
    static std::map<std::string, std::string> GetDicFromText(const std::string& path);

    static float SqrDistance(eng::Vec3 a, eng::Vec3 b);
    // Length of the polyline from `currentPos` through every point of `vList`.
    static float Vector3ListDistance(const std::vector<eng::Vec3>& vList, eng::Vec3 currentPos);
    static eng::Vec3 Vector2ToVector3(eng::Vec2 v) { return {v.x, v.y, 0}; }

    // 32 lower-case hex digits; "" with an error line when the file cannot be read.
    static std::string GetMD5HashFromFile(const std::string& filePath);

    // Draws the frame the camera shows (the main camera's view and the UI above it) into an
    // off-screen target of half the screen's pixel size; nullptr without a camera.
    static std::unique_ptr<Texture2D> GetCamViewTex(const eng::Camera* cam);
    // Writes the texture as PNG (creating or replacing the file); nothing without a texture or path.
    static bool SaveTexToPng(const Texture2D* tex, const std::string& pngPath);

    // Stored-date helpers ("lastEnterYear"/"lastEnterMonth"/"lastEnterDay", "IsFirstEnterGame").
    static bool IsTodayFirstEnterGame();
    static bool IsFirstEnterGame();

    // Sets the layer by name (and of every descendant when `incoludChild`); an unknown name does nothing.
    static void ChangeObjectLayer(eng::GameObject* obj, const std::string& layerName, bool incoludChild);
    static bool IsInLayerMask(int layer, int layerMask);

    // An element chosen uniformly at random; a default value (and an error line) for an empty array.
    template <class T>
    static T GetRandomValueInArray(const std::vector<T>& tarray) {
        if (tarray.empty()) {
            eng::Log::Error("GetRandomValueInArray: empty array");
            return T{};
        }
        return tarray[size_t(eng::Services::Get().random().Range(0, int(tarray.size())))];
    }

    // Composite formatting with {index[,alignment][:format]} items and {{ }} escapes; false (out
    // untouched) for a malformed format or an index without an argument.
    static bool TryFormat(const std::string& fmt, const std::vector<std::string>& args, std::string& out);
    // Widest alignment a format may ask for, and the longest text it may make: beyond them the
    // format is refused (a text fits a label, never memory).
    static constexpr long kMaxFormatWidth = 1000;
    static constexpr size_t kMaxFormatted = 1 << 16;
    // The formatted text, or `fmt` unchanged when it is not a valid format.
    static std::string Format(const std::string& fmt, const std::vector<std::string>& args);

    // The distribution channel of this run: the running Main's, else the command line's, else None.
    static EChannelType CurrentChannel();
    // Opens an address through the platform's URL opener.
    static void OpenURL(const std::string& url);
};

namespace VeskToast {
// Android system toast; off Android the message is only logged.
struct Toast {
    static void ShowToast(const std::string& toastMsg, bool isLong);
};
}  // namespace VeskToast
