// Language tables, the choice of language, lookups, tolerant format texts and the text components.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/render/TextMesh.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/Localization.h"
#include "foundation/LocalizationMeshText.h"
#include "foundation/Util.h"
#include "shell/Main.h"

using namespace eng;
using Dic = std::map<std::string, std::string>;

namespace {

// Resource names carry neither the assets root nor an extension; ReadText is given ".txt"
// separately. The last part of each name is what GetLanguageFileName returns, so Chinese
// Traditional is found as "ChineseT".
const std::vector<std::string> kTables = {"Language/Chinese", "Language/ChineseT", "Language/English", "Language/Spanish"};

class LocTest : public testsupport::AssetsAndStoreTest {
protected:
    // channelOverride is static and outlives the fixture. Left set to the TapTap mini game, it
    // would keep the managers of later tests from loading a language.
    void TearDown() override {
        Main::channelOverride = -1;
        AssetsAndStoreTest::TearDown();
    }
    // A manager as a scene makes it: fields set before it wakes.
    Localization* Make(std::vector<std::string> tables = kTables, bool v2 = false) {
        // Adopt is the step that wakes the component, and the language is chosen and loaded right
        // then: tests read curLanguage straight after Make, without a frame. Fields set after
        // Adopt would come too late for that load.
        GameObject* proto = w.CreatePrototype("Localization");
        auto* l = proto->AddComponent<Localization>();
        l->languages = std::move(tables);
        l->languageV2 = v2;
        w.Adopt(proto);
        return l;
    }
    // Goes through the same parser as the manager, so it shows which table was loaded, not that
    // the parsing is right; RawValue covers that side. The read check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    static Dic Table(const std::string& name) {
        std::string text;
        EXPECT_TRUE(Resources::ReadText(name, ".txt", text)) << name;
        Dic d;
        Localization::ParseTable(text, d);
        return d;
    }
    // The text of a key read straight from the file's line (independent of the parser).
    static std::string RawValue(const std::string& table, const std::string& key) {
        // The leading line break keeps a key from matching the tail of a longer one, but also
        // means that a key on the file's first line is not found. For "gamename" the value starts
        // at p + 10: the line break, 8 letters and the equals sign. Nothing is trimmed or
        // unescaped, so use it only for keys whose text is plain. A missing key gives "?", which
        // cannot pass for the empty string GetString returns.
        std::string text;
        Resources::ReadText(table, ".txt", text);
        size_t p = text.find("\n" + key + "=");
        if (p == std::string::npos) return "?";
        size_t b = p + key.size() + 2;
        return text.substr(b, text.find('\n', b) - b);
    }
    World w;
};

}  // namespace

// Only the first equals sign splits a line, and the last of several equal keys wins. In these
// literals "\\n" is a backslash and an n as they stand in the file, while "\n" ends a line. The
// text after the byte order mark must not start with a hex digit, or the compiler would read it as
// part of the \xBF escape.
TEST(LocalizationTable, LineFormat) {
    struct Case {
        const char* what;
        std::string text;
        Dic expect;
    } cases[] = {
        {"two equals signs", "k=a=b", {{"k", "a=b"}}},
        {"spaces, tabs and CR trimmed", "  key \t=  some text \r", {{"key", "some text"}}},
        {"backslash n is a line break", "k=line1\\nline2\\n", {{"k", "line1\nline2\n"}}},
        {"lines without = are skipped", "# comment\n\nplain\nk=v", {{"k", "v"}}},
        {"repeated keys do not stop loading", "a=1\nb=2\na=3\nc=4", {{"a", "3"}, {"b", "2"}, {"c", "4"}}},
        {"rich text keeps its equals", "t=<color=#FF0000>x</color>", {{"t", "<color=#FF0000>x</color>"}}},
        {"byte order mark", "\xEF\xBB\xBFk=v\r\nk2=v2\r\n", {{"k", "v"}, {"k2", "v2"}}},
        {"empty value", "k=", {{"k", ""}}},
    };
    for (auto& c : cases) {
        Dic d;
        Localization::ParseTable(c.text, d);
        // Whole maps are compared, so a stray entry made from a comment or a blank line fails as
        // well as a missing one.
        EXPECT_EQ(d, c.expect) << c.what;
    }
    // Only a backslash followed by n is replaced. The doubled backslash stays double and the lone
    // one at the end is kept.
    EXPECT_EQ(Localization::NewLineTrim("a\\nb\\\\c\\"), "a\nb\\\\c\\");
}

// What is stored is the enum member's name, not the table's: Chinese Traditional is stored as
// "ChineseTraditional" but read from "ChineseT". Simplified Chinese is folded into Chinese, and a
// device language without a table falls back to English.
TEST_F(LocTest, FirstStartPicksFromTheDeviceAndStoresTheChoice) {
    struct Case {
        SystemLanguage device;
        const char* stored;
        SystemLanguage lang;
        const char* table;
    } cases[] = {
        {SystemLanguage::Chinese, "Chinese", SystemLanguage::Chinese, "Language/Chinese"},
        {SystemLanguage::ChineseSimplified, "Chinese", SystemLanguage::Chinese, "Language/Chinese"},
        {SystemLanguage::ChineseTraditional, "ChineseTraditional", SystemLanguage::ChineseTraditional, "Language/ChineseT"},
        {SystemLanguage::Spanish, "Spanish", SystemLanguage::Spanish, "Language/Spanish"},
        {SystemLanguage::French, "English", SystemLanguage::English, "Language/English"},
        {SystemLanguage::Japanese, "English", SystemLanguage::English, "Language/English"},
        {SystemLanguage::Unknown, "English", SystemLanguage::English, "Language/English"},
    };
    for (auto& c : cases) {
        // Without this the choice stored by the previous case would be read back and the device's
        // language ignored.
        Prefs::DeleteAll();
        Services::Get().language = c.device;
        Localization* l = Make();
        EXPECT_EQ(Prefs::GetString("systemLanguage"), c.stored) << int(c.device);
        EXPECT_EQ(l->curLanguage, c.lang);
        EXPECT_EQ(l->GetString("gamename"), RawValue(c.table, "gamename")) << c.table;
        EXPECT_EQ(l->curLanguageDic, Table(c.table));
        // Removed at once, so the next case's manager does not wake beside this one.
        w.DestroyImmediate(l->gameObject());
    }
}

// The first manager turns the device's Simplified Chinese into a stored "Chinese"; the device then
// changes to English, so only the store can explain a second manager in Chinese.
TEST_F(LocTest, ALaterStartReadsTheStoredChoiceNotTheDevice) {
    Services::Get().language = SystemLanguage::ChineseSimplified;
    Localization* first = Make();
    ASSERT_EQ(first->curLanguage, SystemLanguage::Chinese);
    w.DestroyImmediate(first->gameObject());
    Services::Get().language = SystemLanguage::English;
    Localization* l = Make();
    EXPECT_EQ(l->curLanguage, SystemLanguage::Chinese);
    EXPECT_EQ(l->GetString("success"), RawValue("Language/Chinese", "success"));
    EXPECT_EQ(Prefs::GetString("systemLanguage"), "Chinese");

    // minKeys is a floor that shows a real table was loaded, not an exact count. A 0 marks the
    // names that must load nothing; names are matched with their case, so "chinese" is one of
    // them.
    struct Case {
        const char* stored;
        SystemLanguage lang;
        size_t minKeys;
    } cases[] = {
        {"English", SystemLanguage::English, 100},
        {"ChineseTraditional", SystemLanguage::ChineseTraditional, 100},
        {"Spanish", SystemLanguage::Spanish, 100},
        {"Japanese", SystemLanguage::Unknown, 0},  // another member name: nothing is loaded
        {"chinese", SystemLanguage::Unknown, 0},
    };
    for (auto& c : cases) {
        // On the first pass this removes the manager made above the loop, later the previous
        // case's.
        w.DestroyImmediate(l->gameObject());
        Prefs::SetString("systemLanguage", c.stored);
        l = Make();
        EXPECT_EQ(l->curLanguage, c.lang) << c.stored;
        EXPECT_GE(l->curLanguageDic.size(), c.minKeys) << c.stored;
        // A size of at least 0 holds for any table, so the cases that load nothing need their own
        // check.
        if (c.minKeys == 0) {
            EXPECT_TRUE(l->curLanguageDic.empty()) << c.stored;
            EXPECT_EQ(l->GetString("gamename"), "") << c.stored;
        }
        EXPECT_EQ(Prefs::GetString("systemLanguage"), c.stored) << "not rewritten";
    }
}

// The marker exists only in memory, so it survives only if the table is not read again. Switching
// to Spanish then drops it, because a load replaces the dictionary instead of adding to it.
TEST_F(LocTest, SettingTheCurrentLanguageDoesNotReload) {
    Localization* l = Make();
    ASSERT_EQ(l->curLanguage, SystemLanguage::English);
    l->curLanguageDic["marker"] = "kept";
    l->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(l->GetString("marker"), "kept");
    l->SetLanguage(SystemLanguage::Spanish);
    EXPECT_EQ(l->GetString("marker"), "");
    EXPECT_EQ(l->curLanguageDic, Table("Language/Spanish"));
}

// Each case breaks a different link: the V2 switch is on, the language's table is not in the list,
// the language has no file name, or a listed name ends in "English" but no such file exists. The
// language itself still changes.
TEST_F(LocTest, WithoutATableEveryTextIsEmpty) {
    struct Case {
        const char* what;
        std::vector<std::string> tables;
        bool v2;
        SystemLanguage lang;
    } cases[] = {
        {"languageV2", kTables, true, SystemLanguage::English},
        {"no such resource", {"Language/English"}, false, SystemLanguage::Spanish},
        {"a language without a table", kTables, false, SystemLanguage::Japanese},
        {"a table name that does not exist", {"Language/Missing/English"}, false, SystemLanguage::English},
    };
    for (auto& c : cases) {
        // An empty store would make the manager pick and load a language as it wakes. An unknown
        // name leaves it at Unknown, so the SetLanguage below is a real change and not skipped as
        // the current language.
        Prefs::SetString("systemLanguage", "none");  // nothing at start
        Localization* l = Make(c.tables, c.v2);
        l->SetLanguage(c.lang);
        EXPECT_EQ(l->curLanguage, c.lang) << c.what;
        EXPECT_TRUE(l->curLanguageDic.empty()) << c.what;
        EXPECT_EQ(l->GetString("gamename"), "") << c.what;
        // GetString gives "" for a missing key, but GetFormatString uses the key itself as the
        // format. "get_ach" has no placeholder, so it comes back as it is.
        EXPECT_EQ(l->GetFormatString("get_ach", {"x"}), "get_ach") << c.what;
        w.DestroyImmediate(l->gameObject());
    }
}

TEST_F(LocTest, OnTheTapTapMiniGameChannelNothingIsLoaded) {
    // Must be set before Make, since the channel matters while the manager wakes.
    Main::channelOverride = int(EChannelType::MiniGame_TapTap);
    Localization* l = Make();
    EXPECT_EQ(l->curLanguage, SystemLanguage::Unknown);
    EXPECT_FALSE(Prefs::HasKey("systemLanguage"));
}

TEST_F(LocTest, ChangingLanguageStoresSwitchesAndTellsTheBus) {
    Localization* l = Make();
    // The handler takes any event and counts only those of the expected type; the bool adds 1 or
    // 0.
    struct Counter : Component {
        int n = 0;
        void On(const void*, const VeskEvent::Event& e) { n += e.type == "language_change"; }
    };
    auto* c = w.CreateObject("c")->AddComponent<Counter>();
    VeskEvent::EventManager::Instance()->Register("language_change", VeskEvent::EventHandler::Make<&Counter::On>(c));
    l->ChangeLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(c->n, 1);
    EXPECT_EQ(Prefs::GetString("systemLanguage"), "ChineseTraditional");
    EXPECT_EQ(l->GetString("gamename"), RawValue("Language/ChineseT", "gamename"));
    EXPECT_EQ(Localization::CurrentLanguage(), SystemLanguage::ChineseTraditional);
    // This call is checked only for what it stores. Korean has no table, yet its name is written
    // all the same.
    l->UpdateSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Prefs::GetString("systemLanguage"), "Korean");
}

// The two names are independent: Japanese has a display name but no file, Spanish a file but only
// the dots for display. An empty file name means there is no table to load.
TEST(LocalizationNames, DisplayAndFileNames) {
    struct Case {
        SystemLanguage l;
        const char* show;
        const char* file;
    } cases[] = {
        {SystemLanguage::Chinese, "简体中文", "Chinese"},
        {SystemLanguage::English, "English", "English"},
        {SystemLanguage::Japanese, "日本語", ""},
        {SystemLanguage::Korean, "한국어", ""},
        {SystemLanguage::Spanish, "......", "Spanish"},
        {SystemLanguage::ChineseTraditional, "繁體中文", "ChineseT"},
        {SystemLanguage::ChineseSimplified, "......", ""},
        {SystemLanguage::French, "......", ""},
        {SystemLanguage::Unknown, "......", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Localization::GetLanguageShowName(c.l), c.show) << int(c.l);
        EXPECT_EQ(Localization::GetLanguageFileName(c.l), c.file) << int(c.l);
    }
}

// One bad placeholder rejects the whole text; nothing is filled in partly. A width pads, so "7" in
// {0,4} gets three spaces before it and in {0,-4} three after. Arguments are strings, so the
// number format in {0:D2} has no effect and gives "7", not "07". An index too large for an integer
// counts as a bad format.
TEST(TolerantFormat, BadFormatsLeaveTheTextUnchanged) {
    struct Case {
        std::string fmt;
        std::vector<std::string> args;
        std::string expect;
        bool ok;
    } cases[] = {
        {"Achievement: {0}", {"New World"}, "Achievement: New World", true},
        {"{1} then {0} then {1}", {"a", "b"}, "b then a then b", true},
        {"({0}/{1})", {"3", "12"}, "(3/12)", true},
        {"{{0}} is {0}", {"x"}, "{0} is x", true},
        {"[{0,4}] [{0,-4}] [{0:D2}]", {"7"}, "[   7] [7   ] [7]", true},
        {"no items", {}, "no items", true},
        {"stray { brace", {"x"}, "stray { brace", false},
        {"stray } brace", {"x"}, "stray } brace", false},
        {"unclosed {0", {"x"}, "unclosed {0", false},
        {"missing arg {1}", {"x"}, "missing arg {1}", false},
        {"not an index {a}", {"x"}, "not an index {a}", false},
        {"{}", {"x"}, "{}", false},
        {"{0,}", {"x"}, "{0,}", false},
        {"{99999999999999999999}", {"x"}, "{99999999999999999999}", false},
        {"trailing {", {}, "trailing {", false},
    };
    for (auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(Util::TryFormat(c.fmt, c.args, out), c.ok) << c.fmt;
        // On failure TryFormat must not write to its output, which the preset word shows. Format
        // returns the format text instead, so the failing rows expect their own fmt.
        EXPECT_EQ(out, c.ok ? c.expect : "untouched") << c.fmt;
        EXPECT_EQ(Util::Format(c.fmt, c.args), c.expect) << c.fmt;
    }
}

// The entries put in by hand cover a stray brace and too few arguments: "{0}/{1}" with only "1"
// stays whole rather than becoming "1/{1}". For a missing key the key is the format, so "missing
// {0}" turns into "missing key".
TEST_F(LocTest, FormatStringsComeFromTheTableOrTheKey) {
    Localization* l = Make();
    l->curLanguageDic["broken"] = "50% {off";
    l->curLanguageDic["count"] = "{0}/{1}";
    EXPECT_EQ(l->GetFormatString("get_ach", {"Bored"}), Util::Format(RawValue("Language/English", "get_ach"), {"Bored"}));
    // The line above would also hold if the table's text had lost its placeholder; this one proves
    // the argument got in.
    EXPECT_NE(l->GetFormatString("get_ach", {"Bored"}).find("Bored"), std::string::npos);
    EXPECT_EQ(l->GetFormatString("broken", {"x"}), "50% {off");
    EXPECT_EQ(l->GetFormatString("count", {"1"}), "{0}/{1}");
    EXPECT_EQ(l->GetFormatString("missing {0}", {"key"}), "missing key");
    EXPECT_EQ(l->GetString("missing {0}"), "");
}

// The goal of every level is a golden door: the first level's sign and tip name the door, in every
// language, and never a flag (a flag is a checkpoint).
TEST_F(LocTest, TheFirstLevelsWordsNameTheGoalsDoor) {
    const struct {
        const char* table;
        const char* door;
        const char* flag;
    } words[] = {{"Language/Chinese", "门", "旗"},
                 {"Language/ChineseT", "門", "旗"},
                 {"Language/English", "door", "flag"},
                 {"Language/Spanish", "puerta", "bandera"}};
    // Here w is a row of words and hides the fixture's World. A missing key reads as an empty
    // text, which fails the door check. The search respects case.
    for (auto& w : words) {
        Dic d = Table(w.table);
        for (const char* key : {"guide_goal", "Tip_Level_EasyGuide1"}) {
            EXPECT_NE(d[key].find(w.door), std::string::npos) << w.table << ": " << key << " = " << d[key];
            EXPECT_EQ(d[key].find(w.flag), std::string::npos) << w.table << ": " << key << " = " << d[key];
        }
    }
}

TEST_F(LocTest, EveryKeyTheCodeLooksUpIsInEveryTable) {
    std::vector<std::string> keys = {"gamename",     "level_ex",        "level_easy",        "level_normal",
                                     "level_hard",   "level_hell",      "level_ex_bao",      "level_ex_bao4399",
                                     "level_ex_baoOther", "level_ex_scale", "come_soon",     "success",
                                     "failure",      "get_ach",         "dialog00",          "dialog01",
                                     "dialog02"};
    const char* achievements[] = {"DiscoverNewWorld", "FallIntoWater10", "FallIntoWater50", "TheFirst", "KnockWall",
                                  "DefeatedByCloud10", "DefeatedByCloud50", "DefeatedByPot10", "DefeatedByPot50",
                                  "KillAll1", "KillAll2", "LevelCompleteEasy", "LevelCompleteNormal",
                                  "LevelCompleteHard", "KillGang100", "KillMonsterKey100", "Bored", "LevelEasyTime",
                                  "LevelNormalTime", "LevelHardTime", "CuriousCat", "SneerGrass", "FeedFish",
                                  "PersonQuality", "KnockWall2", "KindnessHeart", "GroundStar", "OneTimePass",
                                  "NotDizzy", "Hiding"};
    for (const char* a : achievements) {
        keys.push_back(std::string("ach_") + a + "_name");
        keys.push_back(std::string("ach_") + a + "_condition");
    }
    // 17 plain keys plus a name and a condition for each of 30 achievements: 17 + 2 * 30 = 77.
    // Adjust it when a key is added; it catches one dropped by accident.
    ASSERT_EQ(keys.size(), 77u);
    for (auto& table : kTables) {
        Dic d = Table(table);
        for (auto& k : keys) {
            auto it = d.find(k);
            // Has to be an ASSERT, as the next line reads through the iterator. It ends the whole
            // test, so later keys and tables go unchecked after the first gap.
            ASSERT_NE(it, d.end()) << table << ": " << k;
            EXPECT_FALSE(it->second.empty()) << table << ": " << k;
        }
        std::string out;
        EXPECT_TRUE(Util::TryFormat(d["get_ach"], {"X"}, out)) << table;
        EXPECT_NE(out.find('X'), std::string::npos) << table << ": get_ach has its {0}";
    }
}

// The component finds the Text on its own object during the first frame, so the manager must exist
// before that. The object without a label only has to get through the frame.
TEST_F(LocTest, LocalizationTextSetsItsLabelOnceWhenItStarts) {
    Localization* l = Make();
    GameObject* go = w.CreateObject("Title");
    auto* label = go->AddComponent<Text>();
    auto* lt = go->AddComponent<LocalizationText>();
    lt->key = "gamename";
    GameObject* bare = w.CreateObject("NoLabel");
    bare->AddComponent<LocalizationText>()->key = "gamename";
    w.Frame();
    EXPECT_EQ(label->text, RawValue("Language/English", "gamename"));
    EXPECT_EQ(lt->text.get(), label);
    l->SetLanguage(SystemLanguage::Chinese);
    w.Frame();
    EXPECT_EQ(label->text, RawValue("Language/English", "gamename")) << "not refreshed by a language change";
}

// The glyphs get ten times the font size and a tenth of the character size, so the text keeps its
// size: 6 * 1 becomes 60 * 0.1. The KB variant picks its key by channel, with kbKey for HYKB,
// game4399Key for Game4399 and key for the rest; the plain one ignores the channel.
TEST_F(LocTest, MeshTextsAreSetOnceWithSharperGlyphs) {
    Localization* l = Make();
    struct Case {
        EChannelType channel;
        bool kb;
        const char* expectKey;
    } cases[] = {
        {EChannelType::GooglePlay, false, "level_ex_bao"},
        {EChannelType::HYKB, false, "level_ex_bao"},
        {EChannelType::HYKB, true, "level_ex_bao"},
        {EChannelType::Game4399, true, "level_ex_bao4399"},
        {EChannelType::TapTap, true, "level_ex_baoOther"},
        {EChannelType::None, true, "level_ex_baoOther"},
    };
    for (auto& c : cases) {
        // Set after the manager has loaded its language and before the frame that starts the
        // component, so it affects only the choice of key.
        Main::channelOverride = int(c.channel);
        GameObject* go = w.CreateObject("Label");
        auto* mesh = go->AddComponent<TextMesh>();
        mesh->fontSize = 6;
        if (c.kb) {
            auto* t = go->AddComponent<LocalizationMeshTextKB>();
            t->key = "level_ex_baoOther";
            t->kbKey = "level_ex_bao";
            t->game4399Key = "level_ex_bao4399";
        } else {
            go->AddComponent<LocalizationMeshText>()->key = "level_ex_bao";
        }
        w.Frame();
        std::string tag = std::to_string(int(c.channel)) + (c.kb ? " kb" : "");
        EXPECT_EQ(mesh->text, l->GetString(c.expectKey)) << tag;
        EXPECT_FALSE(mesh->text.empty()) << tag;
        EXPECT_EQ(mesh->fontSize, 60) << tag;
        EXPECT_FLOAT_EQ(mesh->characterSize, 0.1f) << tag;
        w.Frame();
        // A second scaling would give 600.
        EXPECT_EQ(mesh->fontSize, 60) << "once only";
        w.DestroyImmediate(go);
    }
    // A font size of 0 is the default size 13.
    GameObject* dflt = w.CreateObject("Default");
    // With the default of 13 the size goes to 130 and the character size from 0.5 to 0.05, so the
    // product stays 6.5. Scaling the 0 itself would leave it at 0.
    auto* m0 = dflt->AddComponent<TextMesh>();
    m0->fontSize = 0;
    m0->characterSize = 0.5f;
    dflt->AddComponent<LocalizationMeshText>()->key = "gamename";
    w.Frame();
    EXPECT_EQ(m0->fontSize, 130);
    EXPECT_FLOAT_EQ(m0->characterSize, 0.05f);
    EXPECT_EQ(m0->text, l->GetString("gamename"));
    GameObject* bare = w.CreateObject("NoMesh");
    auto* t = bare->AddComponent<LocalizationMeshText>();
    t->key = "gamename";
    w.Frame();
    // With no TextMesh on the object the reference stays empty and the frame must still pass.
    EXPECT_FALSE(t->textMesh);
}
