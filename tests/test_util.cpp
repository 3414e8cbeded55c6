// The shared helpers (time texts, maps from text, dates, collections, layers, addresses, digests) and
// the small UI components: canvas scaler rule, background fitter, screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <climits>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BackgroundFitter.h"
#include "foundation/Md5.h"
#include "foundation/ScreenShot.h"
#include "foundation/UICanvasScaler.h"
#include "foundation/UConst.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "shell/Main.h"

using namespace eng;

namespace {
using testsupport::LogCapture;

// Fixture for the tests that build objects, read saved values or swap platform services. Each test
// gets its own World in w, so objects left behind by one test are not found by the next.
class UtilTest : public testsupport::AssetsAndStoreTest {
protected:
    void TearDown() override {
        // The override is static and outlives the test object, so it goes back to -1 here, before
        // the base class takes its own state down.
        Main::channelOverride = -1;
        AssetsAndStoreTest::TearDown();
    }
    // The cast is unchecked: it holds while the installed opener is a RecordingUrlOpener. The
    // result is a reference, so Opened().clear() empties the recorder itself and not a copy.
    std::vector<std::string>& Opened() { return static_cast<RecordingUrlOpener&>(Services::Get().urls()).opened; }
    World w;
};
}  // namespace

TEST(UtilText, NumberAndTimeTexts) {
    // Padding is to two characters, not two digits: 7 becomes "07", while -5 already fills two
    // places with its sign and stays "-5".
    struct Num {
        int n;
        const char* s;
    } nums[] = {{7, "07"}, {0, "00"}, {9, "09"}, {10, "10"}, {123, "123"}, {-5, "-5"}};
    for (auto& c : nums) EXPECT_EQ(Util::NumFormatting(c.n), c.s) << c.n;

    // The hour part appears from 3600 on. 3725 is 1 * 3600 + 2 * 60 + 5, hence "01:02:05". Hours
    // do not roll over into days, so 360061 gives 100 hours, and a negative time reads as zero.
    struct Time {
        int sec;
        const char* clock;
        const char* cn;
        const char* en;
    } times[] = {
        {0, "00:00", "0分 0秒", "0m 0s"},
        {59, "00:59", "0分 59秒", "0m 59s"},
        {125, "02:05", "2分 5秒", "2m 5s"},
        {3599, "59:59", "59分 59秒", "59m 59s"},
        {3600, "01:00:00", "1小时 0分 0秒", "1h 0m 0s"},
        {3725, "01:02:05", "1小时 2分 5秒", "1h 2m 5s"},
        {360061, "100:01:01", "100小时 1分 1秒", "100h 1m 1s"},
        {-3, "00:00", "0分 0秒", "0m 0s"},
    };
    // One row feeds all three formatters, so they must agree on how seconds are split and on where
    // the hour part starts.
    for (auto& c : times) {
        EXPECT_EQ(Util::GetStringByTime(c.sec), c.clock) << c.sec;
        EXPECT_EQ(Util::GetStringByTimeCN(c.sec), c.cn) << c.sec;
        EXPECT_EQ(Util::GetStringByTimeEN(c.sec), c.en) << c.sec;
    }
}

TEST(UtilText, String2MapAndTextResources) {
    using Map = std::map<std::string, std::string>;
    // A line is cut at its "=" signs and the first two pieces are trimmed and kept. "=x" therefore
    // yields an entry under the empty key, while a line with no "=" yields none.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        Map expect;
    } cases[] = {
        {"trimmed parts", {" a = 1 ", "b=2"}, {{"a", "1"}, {"b", "2"}}},
        {"a second = drops the rest", {"k=v=w"}, {{"k", "v"}}},
        {"a later key replaces", {"k=1", "k=2"}, {{"k", "2"}}},
        {"lines without = are skipped", {"", "plain", "=x"}, {{"", "x"}}},
        {"empty value", {"k="}, {{"k", ""}}},
    };
    for (auto& c : cases) EXPECT_EQ(Util::String2Map(c.lines), c.expect) << c.what;

    testsupport::TempDir dir;
    // The text mixes the line ends \r\n, a lone \r and \n, has a blank line, and closes with "d",
    // which has neither "=" nor a line end. Three pairs must come out.
    testsupport::WriteFile(dir.File("Data/Pairs.txt"), "a=1\r\nb = 2\rc=3=4\n\nd");
    Resources::SetRoot(dir.path());
    // The path is given without ".txt", as resource paths are. A file that does not exist gives an
    // empty map, so callers cannot tell it from a file without pairs.
    EXPECT_EQ(Util::GetDicFromText("Data/Pairs"), (Map{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_TRUE(Util::GetDicFromText("Data/Missing").empty());
    // The resource root is shared by the whole process and this plain TEST has no fixture to
    // restore it. Left on the temporary directory, it would mislead whatever loads assets next.
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
}

TEST(UtilLayers, IsInLayerMaskAndChangeObjectLayer) {
    // The layer number wraps modulo 32: 32 tests bit 0 and 37 tests bit 5. INT_MIN has just bit 31
    // set and -1 has every bit set, so the sign bit must count as an ordinary layer.
    struct Case {
        int layer, mask;
        bool in;
    } cases[] = {{0, 1, true}, {1, 1, false}, {5, 1 << 5, true}, {31, INT_MIN, true}, {30, INT_MIN, false},
                 {32, 1, true}, {37, 1 << 5, true}, {3, -1, true}, {4, 0, false}};
    for (auto& c : cases) EXPECT_EQ(Util::IsInLayerMask(c.layer, c.mask), c.in) << c.layer << " " << c.mask;

    World w;
    GameObject* root = w.CreateObject("root");
    GameObject* child = w.CreateObject("child", root->transform());
    GameObject* grand = w.CreateObject("grand", child->transform());
    // Switching the middle object off makes grand inactive in the hierarchy too, so the recursive
    // call below has to walk through inactive objects to reach it.
    child->SetActive(false);
    // With false as the last argument the change stops at the object itself; child keeps layer 0.
    Util::ChangeObjectLayer(root, "UI", false);
    EXPECT_EQ(root->layer(), Layers::UI);
    EXPECT_EQ(child->layer(), 0);
    Util::ChangeObjectLayer(root, "Ignore Raycast", true);
    EXPECT_EQ(grand->layer(), Layers::IgnoreRaycast) << "inactive descendants too";
    // An unknown layer name changes nothing: root keeps the layer given by the previous call.
    Util::ChangeObjectLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(root->layer(), Layers::IgnoreRaycast);
}

TEST_F(UtilTest, DatesFromTheClock) {
    // 2026-03-04 23:30 UTC; local clock 8 h ahead: 2026-03-05 07:30.
    int64_t utc = Util::DateTime2Mesc({2026, 3, 4, 23, 30, 0, 0});
    // The offset moves the local date one day past the UTC date, so a helper that read UTC by
    // mistake would give the 4th below.
    Services::Get().SetClock(std::make_unique<FixedClock>(utc, 8 * 3600 * 1000));
    // Year, month and day are joined without padding: 2026, 3 and 5 make "202635".
    EXPECT_EQ(Util::GetTodayTimeStr(), "202635");
    // The check holds for dates up to and including the local today, 2026-03-05. 2025-12-31 passes
    // although its month and day are larger, so the year has to be compared before the month and
    // the month before the day.
    struct Limit {
        int y, m, d;
        bool ok;
    } limits[] = {{2026, 3, 5, true}, {2026, 3, 6, false}, {2026, 2, 28, true}, {2025, 12, 31, true}, {2027, 1, 1, false}};
    for (auto& c : limits) EXPECT_EQ(Util::DateTimeLimit(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;

    // Msec2DateTime adds the clock's offset, while DateTime2Mesc reads its fields as UTC. Under an
    // 8 hour offset the two are not inverses: 23:30 goes in and 07:30 of the next day comes out.
    DateTime local = Util::Msec2DateTime(utc);
    EXPECT_EQ(local.day, 5);
    EXPECT_EQ(local.hour, 7);
    EXPECT_EQ(local.minute, 30);
    EXPECT_EQ(Util::DateTime2Mesc({1970, 1, 1, 0, 0, 1, 500}), 1500);
    // Times before the epoch count down from zero; one second before it is -1000 ms.
    EXPECT_EQ(Util::DateTime2Mesc({1969, 12, 31, 23, 59, 59, 0}), -1000);
    // This count starts at the first day of year 1, unlike the millisecond helper, which starts at
    // 1970. One day, one hour and one second later it reads 86400 + 3601.
    EXPECT_EQ(Util::DateTime2SecondTime({1, 1, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(Util::DateTime2SecondTime({1, 1, 2, 1, 0, 1, 0}), 86400 + 3601);
    // Seconds from year 1 to the Unix epoch: 719162 days.
    EXPECT_EQ(Util::DateTime2SecondTime({1970, 1, 1, 0, 0, 0, 0}), 719162LL * 86400);
    // 2000 divides by 400, so the century rule keeps its 29 February, and two days lie between the
    // 28th and the 1st.
    EXPECT_EQ(Util::DateTime2SecondTime({2000, 3, 1, 0, 0, 0, 0}) - Util::DateTime2SecondTime({2000, 2, 28, 0, 0, 0, 0}),
              2 * 86400) << "2000 is a leap year";
}

TEST_F(UtilTest, FirstEnterOfTheDayAndOfTheGame) {
    int64_t day1 = Util::DateTime2Mesc({2026, 5, 1, 10, 0, 0, 0});
    // Services takes ownership below; the raw pointer is kept to move the time on later. It stays
    // valid as long as no other clock is installed.
    auto* clock = new FixedClock(day1, 0);
    Services::Get().SetClock(std::unique_ptr<Clock>(clock));
    // The call both answers and records today's date, so the order of these lines matters: the
    // same question asked again on that day gives false.
    EXPECT_TRUE(Util::IsTodayFirstEnterGame());
    EXPECT_EQ(Prefs::GetInt("lastEnterYear", 0), 2026);
    EXPECT_EQ(Prefs::GetInt("lastEnterMonth", 0), 5);
    EXPECT_EQ(Prefs::GetInt("lastEnterDay", 0), 1);
    EXPECT_FALSE(Util::IsTodayFirstEnterGame());
    // Fourteen hours are less than a full day, yet the answer turns true again: a new day is
    // judged by the calendar date and not by the time elapsed.
    clock->utc += 14 * 3600 * 1000;  // 2026-05-02 00:00
    EXPECT_TRUE(Util::IsTodayFirstEnterGame());
    EXPECT_FALSE(Util::IsTodayFirstEnterGame());

    // Asking also writes here: the first call answers true, the second false, and the stored
    // number is 2 after both.
    EXPECT_TRUE(Util::IsFirstEnterGame());
    EXPECT_FALSE(Util::IsFirstEnterGame());
    EXPECT_EQ(Prefs::GetInt("IsFirstEnterGame", 0), 2);
    // A negative stored value still counts as a first entry, so the test is more than whether the
    // key exists.
    Prefs::SetInt("IsFirstEnterGame", -4);
    EXPECT_TRUE(Util::IsFirstEnterGame());
}

TEST(UtilCollections, MembershipConversionAndDistances) {
    std::vector<int> list = {4, 8, 15};
    int arr[] = {16, 23, 42};
    EXPECT_TRUE(Util::IsIntExistArray(23, arr));
    EXPECT_FALSE(Util::IsIntExistArray(4, arr));
    // Empty and null collections simply contain nothing; the null list must not be dereferenced.
    EXPECT_FALSE(Util::IsIntExistArray(0, {}));
    EXPECT_TRUE(Util::IsIntExistIntList(15, &list));
    EXPECT_FALSE(Util::IsIntExistIntList(16, &list));
    EXPECT_FALSE(Util::IsIntExistIntList(4, nullptr));
    std::vector<std::string> names = {"a", "b"};
    std::string b = "b", c = "c";
    // The variable b is a different object from the "b" inside names, so a match here means the
    // values are compared and not the pointers.
    EXPECT_TRUE(Util::IsTExistTList(&b, &names));
    EXPECT_FALSE(Util::IsTExistTList(&c, &names));
    // A bare nullptr gives the compiler nothing to deduce the element type from, so it is spelled
    // out.
    EXPECT_FALSE(Util::IsTExistTList<std::string>(nullptr, &names));
    EXPECT_FALSE(Util::IsTExistTList<std::string>(&b, nullptr));

    // One bad piece rejects the whole text instead of being skipped: a letter, an empty piece as
    // in "1,,2", or a number too large for int. Spaces around a number are accepted.
    struct Conv {
        std::string text;
        char sign;
        std::optional<std::vector<int>> expect;
    } convs[] = {
        {"1,2,-3", ',', std::vector<int>{1, 2, -3}},
        {" 7 | 8", '|', std::vector<int>{7, 8}},
        {"5", ',', std::vector<int>{5}},
        {"1,x", ',', std::nullopt},
        {"1,,2", ',', std::nullopt},
        {"99999999999", ',', std::nullopt},
    };
    {
        LogCapture log;
        for (auto& cv : convs) EXPECT_EQ(Util::ConventString2IntBySplitSign(cv.text, cv.sign), cv.expect) << cv.text;
        // Three rows are rejected and three errors are logged, so the good rows add none.
        EXPECT_EQ(log.errors.size(), 3u);
    }
    EXPECT_EQ(Util::ConventStringList2IntList(nullptr), std::nullopt);

    // The result is the squared length, without a root: 3 * 3 + 4 * 4 + 0 = 25.
    EXPECT_FLOAT_EQ(Util::SqrDistance({1, 2, 3}, {4, 6, 3}), 25);
    // The path is measured from the start point through the list in order: 5 from the origin to
    // the first point, then 12 to the second, 17 in total. An empty list has length 0.
    EXPECT_FLOAT_EQ(Util::Vector3ListDistance({{3, 4, 0}, {3, 4, 12}}, {0, 0, 0}), 17);
    EXPECT_FLOAT_EQ(Util::Vector3ListDistance({}, {1, 1, 1}), 0);
    Vec3 v = Util::Vector2ToVector3({2, 3});
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, 3);
    EXPECT_EQ(v.z, 0);
}

TEST_F(UtilTest, RandomElementAndItemCopies) {
    std::vector<int> values = {3, 5, 9};
    std::set<int> seen;
    // With even draws, missing one of three values in 200 tries is practically impossible.
    // Equality of the sets also shows that the first and last elements can be drawn and nothing
    // outside the list is returned.
    for (int i = 0; i < 200; ++i) seen.insert(Util::GetRandomValueInArray(values));
    EXPECT_EQ(seen, (std::set<int>{3, 5, 9}));
    {
        // An empty list has nothing to pick, so the element type's zero value comes back along
        // with one logged error.
        LogCapture log;
        EXPECT_EQ(Util::GetRandomValueInArray(std::vector<int>{}), 0);
        EXPECT_EQ(log.errors.size(), 1u);
    }

    using Marker = eng::Text;
    GameObject* tmpl = w.CreateObject("Item");
    tmpl->AddComponent<Marker>()->text = "item";
    // Position, scale and the active flag are all set to values a fresh item must not have, so the
    // checks below can tell a reset copy from a plain one.
    tmpl->transform()->SetLocalPosition({5, 6, 7});
    tmpl->transform()->SetLocalScale({2, 2, 2});
    tmpl->SetActive(false);
    GameObject* parent = w.CreateObject("List");
    // CreateItem copies the template, hangs the copy under the parent, switches it on, puts
    // position and scale back to 0 and 1, and returns the component on the copy. The component's
    // own data, here the text, is carried over.
    Marker* m = Util::CreateItem<Marker>(tmpl, parent->transform());
    ASSERT_TRUE(m);
    EXPECT_NE(m->gameObject(), tmpl);
    EXPECT_EQ(m->text, "item");
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->transform()->parent(), parent->transform());
    EXPECT_EQ(m->transform()->localPosition().x, 0);
    EXPECT_EQ(m->transform()->localScale().y, 1);
    EXPECT_EQ(Util::CreateItem<Marker>(nullptr, nullptr), nullptr);
}

TEST_F(UtilTest, PagesOpenByChannelFromTheConfiguredAddresses) {
    // A Main has to exist and its game data be filled in before MoreGame runs, because the 4399
    // row takes its address from there. The title chosen in gameType decides which entry that is.
    Main* main = w.CreateObject("Main")->AddComponent<Main>();
    main->gameType = EGameType::Title17;
    main->InitVeskGameData();
    const VeskGameData* own = main->GetVeskGameData(EGameType::Title17);
    ASSERT_TRUE(own);
    // A channel with a developer page of its own opens that page; None has none and falls back to
    // the TapTap one.
    struct Case {
        EChannelType channel;
        std::string url;
    } cases[] = {
        {EChannelType::HYKB, UrlConfig::Get(UrlConfig::DeveloperPageHYKB)},
        {EChannelType::GooglePlay, UrlConfig::Get(UrlConfig::DeveloperPageGooglePlay)},
        // Game4399 goes through Main.OpenCurGameOnMarket(false): this title's 4399 page.
        {EChannelType::Game4399, own->android_4399_URL},
        {EChannelType::TapTap, UrlConfig::Get(UrlConfig::DeveloperPageTapTap)},
        {EChannelType::None, UrlConfig::Get(UrlConfig::DeveloperPageTapTap)},
    };
    for (auto& c : cases) {
        main->channelType = c.channel;
        // Clearing first makes the count below belong to this one call.
        Opened().clear();
        Util::MoreGame();
        ASSERT_EQ(Opened().size(), 1u) << int(c.channel);
        EXPECT_EQ(Opened()[0], c.url) << int(c.channel);
        // Without this, a missing address would pass unnoticed: an empty expected text would equal
        // an empty opened one.
        EXPECT_FALSE(c.url.empty());
    }
    Opened().clear();
    Util::JionQQ();
    Util::FollowBB();
    Util::FollowXiaoHongShu();
    // The recorder keeps the order of the calls, so this also catches two helpers with swapped
    // addresses.
    EXPECT_EQ(Opened(), (std::vector<std::string>{UrlConfig::Get(UrlConfig::QQGroup), UrlConfig::Get(UrlConfig::Bilibili),
                                                  UrlConfig::Get(UrlConfig::XiaoHongShu)}));
    for (auto& u : Opened()) EXPECT_TRUE(UrlOpener::IsOpenable(u)) << u;
}

TEST_F(UtilTest, MarketPageEncodesThePackage) {
    const std::string base = UrlConfig::Get(UrlConfig::MarketDetails);
    // The package name must stay a single query value. A bare "&", "=" or "#" would end it or
    // start another part of the address, so they are percent-encoded, a space becomes %20 and not
    // "+", and "é" is escaped as its two UTF-8 bytes. Dots pass unchanged.
    struct Case {
        std::string id, query;
    } cases[] = {
        {"com.tarvo.game", "id=com.tarvo.game"},
        {"a b&c=d", "id=a%20b%26c%3Dd"},
        {"x/../y?z#w", "id=x%2F..%2Fy%3Fz%23w"},
        {"é", "id=%C3%A9"},
        {"", "id="},
    };
    for (auto& c : cases) {
        Opened().clear();
        Util::OpenOnMarket(c.id);
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_EQ(Opened()[0], base + "?" + c.query) << c.id;
    }
}

TEST_F(UtilTest, AddressesComeFromTheSettingsFileWithDefaults) {
    // The shipped file and the built-in defaults agree.
    std::map<std::string, std::string> shipped;
    // The values are copied out now because the root is about to change twice; they serve as the
    // expected defaults for the rest of the test.
    for (auto& k : UrlConfig::Keys()) shipped[k] = UrlConfig::Get(k);
    testsupport::TempDir empty;
    {
        LogCapture log;
        Resources::SetRoot(empty.path());
        // Many keys are looked up but a single error is expected, so the file is tried once after
        // a root change and not on every lookup.
        for (auto& [k, v] : shipped) EXPECT_EQ(UrlConfig::Get(k), v) << k;
        EXPECT_EQ(log.errors.size(), 1u) << "the missing file is reported once";
    }
    testsupport::TempDir dir;
    // The file holds one good replacement, one value of the wrong type and one key with no
    // built-in default, so each is judged separately.
    testsupport::WriteFile(dir.File("Config/Urls.json"),
                           R"({"QQGroup": "https://qq.test.example/g", "Bilibili": 5, "Extra": "https://x.test.example"})");
    {
        LogCapture log;
        Resources::SetRoot(dir.path());
        EXPECT_EQ(UrlConfig::Get(UrlConfig::QQGroup), "https://qq.test.example/g");
        EXPECT_EQ(UrlConfig::Get("Extra"), "https://x.test.example");
        EXPECT_EQ(UrlConfig::Get(UrlConfig::Bilibili), shipped[UrlConfig::Bilibili]) << "a bad value keeps the default";
        // The privacy address is absent from this file, so both ways of reading it must arrive at
        // the same default.
        EXPECT_EQ(UConst::PrivacyUrl(), UrlConfig::Get(UrlConfig::PrivacyUrl));
        EXPECT_EQ(UrlConfig::Get("NoSuchKey"), "");
        EXPECT_EQ(log.errors.size(), 1u);
    }
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
    // Changing the root back makes the addresses load again; nothing from the test's own file may
    // linger.
    for (auto& [k, v] : shipped) EXPECT_EQ(UrlConfig::Get(k), v) << k;
}

TEST(UtilDigest, Md5OfBytesAndFiles) {
    // The 56 byte row sits on a padding edge: the marker byte and the 8 byte length bring it to
    // 65, one more than a 64 byte block, so a second block is needed. The 80 digit row has more
    // than one block of data.
    struct Case {
        std::string in, hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
    };
    testsupport::TempDir dir;
    for (auto& c : cases) {
        EXPECT_EQ(Md5::Hex(c.in), c.hex) << c.in.size();
        // The same file is rewritten for each row, so its digest has to match the in-memory one
        // for the new content alone.
        testsupport::WriteFile(dir.File("f.bin"), c.in);
        EXPECT_EQ(Util::GetMD5HashFromFile(dir.File("f.bin")), c.hex);
    }
    LogCapture log;
    // A file that cannot be read gives an empty text, which differs from the digest of an empty
    // file in the first row.
    EXPECT_EQ(Util::GetMD5HashFromFile(dir.File("missing.bin")), "");
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(UtilTest, PermissionsAreNeverGrantedOffAndroid) {
    LogCapture log;
    EXPECT_FALSE(Util::HasPermission(UConst::Permission_QUERY_ALL_PACKAGES));
    Util::RequestPermission(UConst::Permission_GET_INSTALLED_APPS);
    // The texts are compared exactly, including the double spaces and the capital F in "False".
    EXPECT_EQ(log.infos, (std::vector<std::string>{"HasPermission android.permission.QUERY_ALL_PACKAGES  False",
                                                   "RequestPermission  android.permission.GET_INSTALLED_APPS"}));
}

// --- components and helpers on the UI toolkit and the renderer ---

TEST_F(UtilTest, CanvasMatchesWidthOnLongScreensAndHeightOnWideOnes) {
    // In each row but the square one, before is the opposite of the expected match, so a component
    // that did nothing would fail. The square row starts at 0.5, a value the rule never sets in
    // the others.
    struct Case {
        int w, h;
        float before, match;
    } cases[] = {
        {1080, 2400, 1, 0},    // portrait phone, ratio 2.22
        {1536, 2048, 0, 1},    // portrait tablet, ratio 1.33
        {1080, 1920, 0, 1},    // exactly 16:9 portrait is just below the rate
        {1920, 1080, 1, 0},    // 16:9 landscape is just below the rate
        {2400, 1080, 0, 1},    // long landscape
        {1024, 768, 1, 0},     // 4:3 landscape
        {1000, 1000, 0.5f, 0.5f},  // square: unchanged
    };
    for (auto& c : cases) {
        // The screen size is set before the objects exist, so the first frame already sees the
        // shape under test.
        Services::Get().screenWidth = c.w;
        Services::Get().screenHeight = c.h;
        GameObject* root = w.CreateObject("UIRootCanvas");
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = c.before;
        root->AddComponent<RectTransform>();
        auto* u = root->AddComponent<UICanvasScaler>();
        w.Frame();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        // The test never assigns this field; the component has to find the scaler on its own
        // object.
        EXPECT_EQ(u->canvasScaler.get(), scaler);
        // Whichever side is matched, the canvas must keep the proportions of the screen.
        EXPECT_NEAR(u->CanvasWidth() / u->CanvasHeight(), float(c.w) / float(c.h), 1e-3) << c.w << "x" << c.h;
        // The root is removed before the next row creates another object with the same name.
        w.DestroyImmediate(root);
    }
}

TEST_F(UtilTest, BackgroundCoversTheCanvas) {
    // The larger of the two scales wins in landscape. A 2000x1000 picture at height 1080 is 2160
    // wide, enough for 1920. A square one at height 1080 would be too narrow, so it takes width
    // 1920 and becomes 1920 high. In portrait the width decides: 1080 * 1000 / 2000 = 540.
    struct Case {
        int screenW, screenH, picW, picH;
        Vec2 size, anchor;
        bool top;
    } cases[] = {
        {1920, 1080, 2000, 1000, {2160, 1080}, {0.5f, 0.5f}, false},  // wider: full height, centred
        {1920, 1080, 1000, 1000, {1920, 1920}, {0.5f, 1}, true},      // narrower: full width, from the top
        {1080, 1920, 2000, 1000, {1080, 540}, {0.5f, 0.5f}, false},   // portrait: full width, centred
    };
    std::vector<uint8_t> px;
    for (auto& c : cases) {
        Services::Get().screenWidth = c.screenW;
        Services::Get().screenHeight = c.screenH;
        std::string sprite = "Test/bg_" + std::to_string(c.picW) + "x" + std::to_string(c.picH);
        px.assign(size_t(c.picW) * size_t(c.picH) * 4, 255);
        Sprites::FromPixels(sprite, c.picW, c.picH, px.data());
        GameObject* root = w.CreateObject("UIRootCanvas");
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        // Making the reference equal to the screen turns canvas units into pixels, so the expected
        // sizes can be read straight from the table.
        scaler->referenceResolution = {float(c.screenW), float(c.screenH)};
        root->AddComponent<RectTransform>();
        GameObject* bg = w.CreateObject("Bg", root->transform());
        auto* rt = bg->AddComponent<RectTransform>();
        // An off-centre start shows whether the fitter moves the picture: the top-aligned case
        // resets x to 0, the others keep 30.
        rt->SetAnchoredPosition({30, -40});
        auto* img = bg->AddComponent<Image>();
        img->sprite = sprite;
        auto* fit = bg->AddComponent<BackgroundFitter>();
        w.Frame();
        std::string tag = sprite + " on " + std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
        EXPECT_EQ(fit->m_image.get(), img) << tag;
        EXPECT_NEAR(rt->sizeDelta.x, c.size.x, 0.5f) << tag;
        EXPECT_NEAR(rt->sizeDelta.y, c.size.y, 0.5f) << tag;
        EXPECT_EQ(rt->anchorMin.y, c.anchor.y) << tag;
        EXPECT_EQ(rt->anchorMax.y, c.anchor.y) << tag;
        EXPECT_EQ(rt->pivot.y, c.anchor.y) << tag;
        EXPECT_EQ(rt->anchoredPosition().x, c.top ? 0 : 30) << tag;
        // A new picture refits.
        fit->SetImageSize("Test/bg_1000x1000");
        // A square picture fitted to the width is as high as the canvas is wide, here 1920. The
        // portrait row is left unchecked.
        if (c.screenW > c.screenH) {
            EXPECT_NEAR(rt->sizeDelta.y, c.screenW, 0.5f) << tag;
        }
        w.DestroyImmediate(root);
    }
    // Without a root canvas rectangle nothing happens.
    GameObject* bg = w.CreateObject("Bg");
    auto* rt = bg->AddComponent<RectTransform>();
    bg->AddComponent<Image>()->sprite = "Test/bg_2000x1000";
    bg->AddComponent<BackgroundFitter>();
    w.Frame();
    // No size was set in this block, so 100 is the width the rectangle was created with, and the
    // fitter has left it alone.
    EXPECT_EQ(rt->sizeDelta.x, 100);
}

// The background keeps covering the canvas when the screen changes shape mid-run.
TEST_F(UtilTest, BackgroundRefitsWhenTheScreenChanges) {
    std::vector<uint8_t> px(size_t(2000) * 1000 * 4, 255);
    Sprites::FromPixels("Test/bg_wide", 2000, 1000, px.data());
    Services::Get().screenWidth = 1920;
    Services::Get().screenHeight = 1080;
    GameObject* root = w.CreateObject("UIRootCanvas");
    root->AddComponent<Canvas>();
    // The reference stays at 1920x1080 while the screen changes below, so canvas units and pixels
    // part company here.
    root->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
    root->AddComponent<RectTransform>();
    GameObject* bg = w.CreateObject("Bg", root->transform());
    auto* rt = bg->AddComponent<RectTransform>();
    bg->AddComponent<Image>()->sprite = "Test/bg_wide";
    bg->AddComponent<BackgroundFitter>();
    w.Frame();
    ASSERT_NEAR(rt->sizeDelta.y, 1080, 0.5f);
    // The canvas matches the reference width: 1920 wide, as tall as the screen's shape makes it.
    const struct {
        int w, h;
        Vec2 size;
    } screens[] = {{1440, 1080, {2880, 1440}}, {2520, 1080, {1920, 960}}, {1920, 1080, {2160, 1080}}};
    // At 1440x1080 the canvas is 1920x1440, and a 2:1 picture 1440 high is 2880 wide. At 2520x1080
    // the canvas is about 823 high; fitting by height would give some 1646, less than 1920, so the
    // width decides and the height is 960. The last row returns to the starting shape.
    for (auto& sc : screens) {
        Services::Get().screenWidth = sc.w;
        Services::Get().screenHeight = sc.h;
        // A single frame has to bring both the canvas and the picture up to date.
        w.Frame();
        auto* canvas = root->GetComponent<RectTransform>();
        // The picture covers the canvas whatever its shape now is.
        EXPECT_GE(rt->sizeDelta.x + 0.5f, canvas->width()) << sc.w << "x" << sc.h;
        EXPECT_GE(rt->sizeDelta.y + 0.5f, canvas->height()) << sc.w << "x" << sc.h;
        EXPECT_NEAR(rt->sizeDelta.x, sc.size.x, 0.5f) << sc.w << "x" << sc.h;
        EXPECT_NEAR(rt->sizeDelta.y, sc.size.y, 0.5f) << sc.w << "x" << sc.h;
    }
}

TEST_F(UtilTest, ScreenShotNamesAndSavesOnItsKey) {
    testsupport::TempDir dir;
    Services::Get().dataDir = dir.path();
    Services::Get().screenWidth = 64;
    Services::Get().screenHeight = 36;
    // The clock stands still, so the file name can be foreseen: 09:05:07 UTC plus one hour is
    // 10:05:07 local, written unpadded as 10_5_7.
    Services::Get().SetClock(std::make_unique<FixedClock>(Util::DateTime2Mesc({2026, 1, 2, 9, 5, 7, 0}), 3600 * 1000));
    auto* shot = w.CreateObject("Shot")->AddComponent<ScreenShot>();
    shot->prefix = "tarvo_";
    shot->channelType = EChannelType::TapTap;
    EXPECT_EQ(shot->NextFileName(), "tarvo_TapTap_64X36_10_5_7.png");
    // A frame without the key comes first; the count of 1 below shows that it took no picture.
    w.Frame();
    Input::SetKey(Key::S, true);
    w.Frame();
    Input::EndFrame();
    EXPECT_EQ(shot->i, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("tarvo_TapTap_64X36_10_5_7.png")));
    // A shot with a given name is saved but leaves the counter alone, which counts the shots with
    // generated names.
    shot->ScreenShotEvent("named");
    EXPECT_TRUE(std::filesystem::exists(dir.File("named.png")));
    EXPECT_EQ(shot->i, 1);
    // Names that contain a directory part are refused with an empty path, so files stay directly
    // in the data directory.
    EXPECT_EQ(ScreenShot::PathFor("../x.png"), "");
    EXPECT_EQ(ScreenShot::PathFor("a/b.png"), "");
    LogCapture log;
    // The prefix becomes part of the generated name, so that name has to pass the same check. The
    // refused shot logs an error and does not raise the counter.
    shot->prefix = "../up_";
    shot->ScreenShotEvent();
    EXPECT_EQ(shot->i, 1);
    EXPECT_EQ(log.errors.size(), 1u);
    w.ClearScene();
    EXPECT_TRUE(shot->IsAlive()) << "survives scene loads";
}

TEST_F(UtilTest, CameraViewTextureAndPng) {
    EXPECT_EQ(Util::GetCamViewTex(nullptr), nullptr);
    Services::Get().screenWidth = 40;
    Services::Get().screenHeight = 20;
    auto* cam = w.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = {1, 0, 0, 1};
    auto tex = Util::GetCamViewTex(cam);
    ASSERT_TRUE(tex);
    // The view is taken at half the screen size in each direction: 40x20 becomes 20x10.
    EXPECT_EQ(tex->width, 20);
    EXPECT_EQ(tex->height, 10);
    // Three bytes per pixel, without alpha or row padding, make 600. The assertion also guards the
    // indexing that follows.
    ASSERT_EQ(tex->rgb.size(), 20u * 10u * 3u);
    // Nothing but the red background is in view, so the first pixel starts with 255, 0 and the
    // very last byte, a blue one, is 0.
    EXPECT_EQ(tex->rgb[0], 255);
    EXPECT_EQ(tex->rgb[1], 0);
    EXPECT_EQ(tex->rgb[tex->rgb.size() - 1], 0);

    testsupport::TempDir dir;
    std::string file = dir.File("view.png");
    EXPECT_TRUE(Util::SaveTexToPng(tex.get(), file));
    // Reading the file with SDL_image checks it as a real PNG and not merely as something written.
    // The surface belongs to the caller and is freed below.
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 20);
    EXPECT_EQ(back->h, 10);
    SDL_FreeSurface(back);
    EXPECT_FALSE(Util::SaveTexToPng(nullptr, file));
    EXPECT_FALSE(Util::SaveTexToPng(tex.get(), ""));
}
