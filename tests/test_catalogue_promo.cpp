// The cross-promotion catalogue: its configuration file and Main's lookups.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "foundation/Localization.h"
#include "shell/Main.h"
#include "shell/VeskGameCatalogue.h"

using namespace eng;

namespace {

using testsupport::LogCapture;

// Gives each test its own world, with assets and a store supplied by the base fixture. Tests call
// MakeMain for a Main whose catalogue is already loaded, and may then edit its public lists
// directly.
class PromoCatalogueTest : public testsupport::AssetsAndStoreTest {
protected:
    // Builds a Main that plays the part of Title17 on the given channel. Title and channel are set
    // while the object is still a prototype, so they are in place before Adopt brings it into the
    // world. The catalogue is then loaded by an explicit call, which must come after the channel
    // is set because the channel decides whether the Apple extra is added.
    Main* MakeMain(EChannelType channel = EChannelType::GooglePlay) {
        GameObject* proto = w.CreatePrototype("Main");
        Main* m = proto->AddComponent<Main>();
        m->gameType = EGameType::Title17;
        m->channelType = channel;
        w.Adopt(proto);
        m->InitVeskGameData();
        return m;
    }
    // The set drops order and repeats, so a test that cares about duplicates has to check the
    // list's size as well.
    static std::set<int> Titles(const Main* m) {
        std::set<int> s;
        for (auto& d : m->veskGameDataList) s.insert(int(d.gameType));
        return s;
    }
    World w;
};

// The numeric values of the thirty titles in the shipped file. 6 is missing on purpose: Title6 is
// the extra that appears on the Apple channel alone.
const std::set<int> kTitles = {2, 3, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 40};

}  // namespace

TEST_F(PromoCatalogueTest, TheShippedCatalogueHoldsThirtyTitlesAndTheAppleExtra) {
    Main* m = MakeMain();
    // Thirty records together with thirty different titles in the next check prove that no title
    // occurs twice.
    ASSERT_EQ(m->veskGameDataList.size(), 30u);
    EXPECT_EQ(Titles(m), kTitles);
    for (auto& d : m->veskGameDataList) {
        EXPECT_FALSE(d.iconName.empty()) << int(d.gameType);
        EXPECT_TRUE(d.imagePath.empty());
        // A record may leave any of its store addresses empty; those it does give must be ones
        // UrlOpener accepts.
        for (const std::string* u : {&d.androidUrl, &d.android_TAP_URL, &d.android_3839_URL, &d.android_COOL_URL, &d.android_4399_URL})
            if (!u->empty()) {
                EXPECT_TRUE(UrlOpener::IsOpenable(*u)) << *u;
            }
    }
    const VeskGameData* own = m->GetVeskGameData(EGameType::Title17);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->gameType, EGameType::Title17);
    EXPECT_FALSE(own->android_TAP_URL.empty()) << "the share text needs it";
    // A title without a record gives null, so callers have to check the result before using it.
    EXPECT_EQ(m->GetVeskGameData(EGameType::Title6), nullptr);
    EXPECT_EQ(m->GetVeskGameData(EGameType::None), nullptr);

    // Built again, in the same order, without duplicates.
    std::vector<EGameType> order;
    // Titles are copied out by value, because the rebuild below replaces the records themselves.
    for (auto& d : m->veskGameDataList) order.push_back(d.gameType);
    // Fills the cached current record first. Without this call the check that the rebuild clears
    // `curGameData` would pass without proving anything; a cached pointer kept across the rebuild
    // would refer to a record of the old list.
    m->GetCurVeskGameData();
    m->InitVeskGameData();
    EXPECT_EQ(m->curGameData, nullptr);
    ASSERT_EQ(m->veskGameDataList.size(), 30u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m->veskGameDataList[i].gameType, order[i]);

    // On the Apple channel the extra goes after the thirty regular records, which makes 31.
    Main* apple = MakeMain(EChannelType::AppleStore);
    ASSERT_EQ(apple->veskGameDataList.size(), 31u);
    EXPECT_EQ(apple->veskGameDataList.back().gameType, EGameType::Title6);
    // The lookup returns the address of the record inside the list, not of a copy, so the pointer
    // is good only while the list is unchanged.
    EXPECT_EQ(apple->GetVeskGameData(EGameType::Title6), &apple->veskGameDataList.back());
}

TEST_F(PromoCatalogueTest, CurrentRecordIsCached) {
    Main* m = MakeMain();
    const VeskGameData* cur = m->GetCurVeskGameData();
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur, m->curGameData);
    EXPECT_EQ(cur, m->GetVeskGameData(EGameType::Title17));
    // The cache must notice that the title has changed: Title6 has no record on this channel, so
    // both the result and the cached pointer become null instead of still naming Title17.
    m->gameType = EGameType::Title6;
    EXPECT_EQ(m->GetCurVeskGameData(), nullptr);
    EXPECT_EQ(m->curGameData, nullptr);
}

TEST_F(PromoCatalogueTest, RandomRecordIsNeverThisTitleAndReachesEveryOther) {
    Main* m = MakeMain();
    std::set<int> seen;
    // There are 29 other titles. If each is equally likely, the chance of missing a given one in
    // 2000 draws is (28/29)^2000, about 3 in 10^31, so the comparison of the sets below does not
    // fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        const VeskGameData* d = m->GetRandomVeskGameData();
        ASSERT_TRUE(d);
        ASSERT_NE(d->gameType, EGameType::Title17);
        seen.insert(int(d->gameType));
    }
    std::set<int> others = kTitles;
    others.erase(17);
    EXPECT_EQ(seen, others);

    // A catalogue holding only this title (or nothing) gives none instead of drawing for ever.
    struct Case {
        const char* what;
        // Title17 listed twice shows that having more than one record is not enough; at least one
        // must belong to another title.
        std::vector<EGameType> titles;
    } cases[] = {{"only this title", {EGameType::Title17}}, {"this title twice", {EGameType::Title17, EGameType::Title17}}, {"empty", {}}};
    for (auto& c : cases) {
        m->veskGameDataList.clear();
        for (EGameType t : c.titles) m->veskGameDataList.emplace_back().gameType = t;
        // Created anew for each case, so the count covers one call: a draw that finds nothing logs
        // exactly one error.
        LogCapture log;
        EXPECT_EQ(m->GetRandomVeskGameData(), nullptr) << c.what;
        EXPECT_EQ(log.errors.size(), 1u) << c.what;
    }
    m->veskGameDataList.clear();
    m->veskGameDataList.emplace_back().gameType = EGameType::Title17;
    m->veskGameDataList.emplace_back().gameType = EGameType::Title3;
    // With this title and one other in the list only index 1 can be drawn, so a single call
    // settles it.
    EXPECT_EQ(m->GetRandomVeskGameData(), &m->veskGameDataList[1]);
}

TEST_F(PromoCatalogueTest, RandomAdTitleComesFromTheAdList) {
    Main* m = MakeMain();
    // `list` is what goes into `adGameList`, and `expect` holds the titles that may and must come
    // up over the draws.
    struct Case {
        std::vector<EGameType> list;
        std::set<int> expect;  // empty: none
    } cases[] = {
        {{}, {}},
        {{EGameType::Title3}, {3}},
        {{EGameType::Title6}, {}},  // a title without a record
        {{EGameType::Title3, EGameType::Title5, EGameType::Title40}, {3, 5, 40}},
    };
    for (auto& c : cases) {
        m->adGameList = c.list;
        std::set<int> seen;
        // With three entries drawn evenly, 200 draws miss a given one with a chance of (2/3)^200,
        // which is negligible. A null result adds nothing to `seen`, so the cases without a record
        // end with an empty set.
        for (int i = 0; i < 200; ++i)
            if (const VeskGameData* d = m->GetRandomAdGameData()) seen.insert(int(d->gameType));
        EXPECT_EQ(seen, c.expect) << c.list.size();
    }
}

TEST_F(PromoCatalogueTest, NamesFollowTheCurrentLanguage) {
    Main* m = MakeMain();
    // A record without an English name is needed to show that the missing text comes back empty
    // and is not replaced by the Chinese one.
    const VeskGameData* noEnglish = nullptr;
    for (auto& d : m->veskGameDataList)
        if (d.nameEn.empty()) noEnglish = &d;
    ASSERT_TRUE(noEnglish) << "the catalogue has titles without English texts";
    const VeskGameData* own = m->GetVeskGameData(EGameType::Title17);
    // GameName and GameIntroduce take no argument; they follow the `curLanguage` of this
    // component, which the loop changes between calls.
    auto* loc = w.CreateObject("Localization")->AddComponent<Localization>();
    struct Case {
        SystemLanguage lang;
        bool chinese;
    } cases[] = {{SystemLanguage::English, false},           {SystemLanguage::Chinese, true},
                 {SystemLanguage::ChineseSimplified, true},  {SystemLanguage::ChineseTraditional, true},
                 {SystemLanguage::Spanish, false},           {SystemLanguage::Unknown, false}};
    // The three Chinese settings give the Chinese texts; the others tried here, Unknown included,
    // give the English ones.
    for (auto& c : cases) {
        loc->curLanguage = c.lang;
        EXPECT_EQ(own->GameName(), c.chinese ? own->name : own->nameEn) << int(c.lang);
        EXPECT_EQ(own->GameIntroduce(), c.chinese ? own->introduce : own->introduceEn) << int(c.lang);
        EXPECT_EQ(noEnglish->GameName(), c.chinese ? noEnglish->name : "") << int(c.lang);
    }
    // If both names were equal, the loop above could not tell the two languages apart.
    EXPECT_NE(own->name, own->nameEn);
}

TEST_F(PromoCatalogueTest, CreateRecordMapsItsArgumentsAndNamesThisTitleInTheEditor) {
    Main* m = MakeMain();
    // Twelve of the thirteen arguments are strings, so the compiler would not notice two swapped
    // ones; each therefore gets a different value. The addresses come in the order Google Play,
    // TAP, COOL, 3839, 4399.
    VeskGameData d = m->CreateVeskGameData("名", "介绍", "Name", "Intro", "123", "gp", "tap", "cool", "kb", "4399", "icon",
                                           EGameType::Title3, "com.x.y");
    EXPECT_EQ(d.gameType, EGameType::Title3);
    EXPECT_EQ(d.name, "名");
    EXPECT_EQ(d.introduce, "介绍");
    EXPECT_EQ(d.nameEn, "Name");
    EXPECT_EQ(d.introduceEn, "Intro");
    EXPECT_EQ(d.appleId, "123");
    EXPECT_EQ(d.androidUrl, "gp");
    EXPECT_EQ(d.android_TAP_URL, "tap");
    EXPECT_EQ(d.android_COOL_URL, "cool");
    EXPECT_EQ(d.android_3839_URL, "kb");
    EXPECT_EQ(d.android_4399_URL, "4399");
    EXPECT_EQ(d.iconName, "icon");
    EXPECT_EQ(d.packageName, "com.x.y");
    EXPECT_TRUE(d.imagePath.empty());

    // The name is stored when two conditions hold together: the platform is the Windows editor and
    // the record is for Main's own title, 17. Each of the other rows breaks one of them.
    struct Case {
        RuntimePlatform platform;
        EGameType title;
        bool stored;
    } cases[] = {{RuntimePlatform::WindowsEditor, EGameType::Title17, true},
                 {RuntimePlatform::WindowsEditor, EGameType::Title3, false},
                 {RuntimePlatform::Android, EGameType::Title17, false},
                 {RuntimePlatform::DesktopHost, EGameType::Title17, false}};
    for (auto& c : cases) {
        // Removes what an earlier case stored. The default "-" then tells a missing key from a
        // stored name.
        Prefs::DeleteKey("CurGameName");
        Services::Get().platform = c.platform;
        LogCapture log;
        m->CreateVeskGameData("套路", "", "", "", "", "", "", "", "", "", "i", c.title, "");
        EXPECT_EQ(Prefs::GetString("CurGameName", "-"), c.stored ? "套路" : "-") << int(c.platform);
        // Storing the name is announced with one info line; a record that stores nothing stays
        // silent.
        EXPECT_EQ(log.infos.size(), c.stored ? 1u : 0u);
    }
}

TEST(PromoCatalogueFile, ProblemsRefuseTheWholeFile) {
    // Makes a valid record for title 17 with `extra` spliced in before the closing brace, so a
    // non-empty `extra` must begin with a comma.
    auto row = [](const std::string& extra) {
        return R"({"gameType": 17, "name": "A", "iconName": "icon_a", "packageName": "com.a.b")" + extra + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;  // empty: valid
    } cases[] = {
        {"valid", R"({"games": [)" + row("") + "]}", ""},
        {"member name as title", R"({"games": [{"gameType": "Title3", "nameEn": "B", "iconName": "b"}]})", ""},
        {"not json", "{games", "not a JSON object"},
        {"no list", R"({"games": {}})", "\"games\""},
        {"unknown field", R"({"games": [)" + row(R"(, "nmae": "x")") + "]}", "games[0].nmae"},
        {"title 18 is no title", R"({"games": [{"gameType": 18, "name": "A", "iconName": "a"}]})", "games[0].gameType"},
        {"title out of range", R"({"games": [{"gameType": 43, "name": "A", "iconName": "a"}]})", "games[0].gameType"},
        {"missing title", R"({"games": [{"name": "A", "iconName": "a"}]})", "games[0].gameType"},
        {"no name at all", R"({"games": [{"gameType": 3, "iconName": "a"}]})", "games[0].name"},
        {"icon with a folder", R"({"games": [{"gameType": 3, "name": "A", "iconName": "../a"}]})", "games[0].iconName"},
        {"non-numeric apple id", R"({"games": [)" + row(R"(, "appleId": "12a")") + "]}", "games[0].appleId"},
        {"bad package", R"({"games": [)" + row(R"(, "packageName": "nodots")") + "]}", "games[0].packageName"},
        {"address that is not a web page", R"({"games": [)" + row(R"(, "android_TAP_URL": "javascript:x")") + "]}", "android_TAP_URL"},
        {"number where text belongs", R"({"games": [)" + row(R"(, "introduce": 5)") + "]}", "games[0].introduce"},
        {"title twice", R"({"games": [)" + row("") + "," + row("") + "]}", "games[1].gameType"},
        {"apple extra duplicates a title", R"({"games": [)" + row("") + R"(], "appleStoreExtra": )" + row("") + "}", "appleStoreExtra"},
        {"unknown top-level key", R"({"games": [], "extra": 1})", "\"extra\""},
    };
    for (auto& c : cases) {
        VeskGameCatalogue cat;
        std::vector<std::string> errors;
        bool ok = VeskGameCatalogue::Parse(c.text, cat, errors);
        // `mentions` is a plain character pointer, so it is wrapped in a string to test for
        // emptiness.
        bool valid = std::string(c.mentions).empty();
        EXPECT_EQ(ok, valid) << c.what;
        if (valid) {
            EXPECT_EQ(cat.games.size(), 1u) << c.what;
            continue;
        }
        // One bad record refuses the good ones too: in the "title twice" case the first record is
        // valid, yet nothing is kept.
        EXPECT_TRUE(cat.games.empty()) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first message is examined. It has to name the place of the problem, such as
        // `games[1].gameType` for the second of two equal titles.
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(errors[0].find("Config/VeskGames.json"), std::string::npos) << c.what;
    }
}

TEST_F(PromoCatalogueTest, ABrokenFileLeavesAnEmptyCatalogueAndSaysWhy) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("Config/VeskGames.json"), R"({"games": [{"gameType": 17, "iconName": "x"}]})");
    // Must come before MakeMain, which loads the catalogue from the current root. The file written
    // there has a record with neither name, which is a refusal.
    Resources::SetRoot(dir.path());
    LogCapture log;
    Main* m = MakeMain();
    EXPECT_TRUE(m->veskGameDataList.empty());
    // Counted before the lookups below, because drawing from an empty catalogue logs an error of
    // its own.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("games[0].name"), std::string::npos);
    EXPECT_EQ(m->GetRandomVeskGameData(), nullptr);
    EXPECT_EQ(m->GetCurVeskGameData(), nullptr);
}
