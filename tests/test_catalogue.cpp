/*
 * Checks the level records GameCtrl builds: which ids exist, how they are grouped by type, which
 * id follows which, and the colours, texts and shop offer that go with them. Most tests share a
 * fixture that builds the records by hand before the test body; the last one starts from an
 * unbuilt controller and lets the first frame do the work. The expected values are literals, so
 * adding or removing a level means changing the range table, the total of 217 and the cases at the
 * ends of the types together. One test needs no controller and reads just the type registry.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/GameCtrl.h"
#include "game/LevelCatalogue.h"
#include "shell/Main.h"
#include "test_progress_fixture.h"

namespace {
// A run of consecutive ids, from `first` to `first + count - 1`: Normal is 101 to 101 + 36 - 1 =
// 136.
struct TypeRange {
    LevelType type;
    int first, count;
};
// The counts add up to the catalogue's size: 26 + 36 + 32 + 71 + 36 + 16 = 217. The rows must stay
// in creation order, because the first test walks the whole catalogue with one running index.
constexpr TypeRange kRanges[] = {
    {LevelType::Easy, 1, 26},  {LevelType::Normal, 101, 36}, {LevelType::Hard, 201, 32},
    {LevelType::Hell, 301, 71}, {LevelType::EX, 401, 36},     {LevelType::EX_SCALE, 501, 16},
};

class CatalogueTest : public GameDataTest {
protected:
    // The base set-up leaves a controller without levels, as GameCtrlStartTest checks, and no
    // frame is run here, so the records have to be built by an explicit call.
    void SetUp() override {
        GameDataTest::SetUp();
        gc = GameCtrl::Instance();
        gc->InitLevelDatas();
    }
    GameCtrl* gc = nullptr;
};
}  // namespace

TEST_F(CatalogueTest, HoldsEveryLevelOnceInTypeAndCreationOrder) {
    // Stops the test on a wrong size, since `pos` below indexes this list up to 216.
    ASSERT_EQ(gc->LevelDatas().size(), 217u);
    EXPECT_EQ(gc->tempId, 517);  // one past the last EX_SCALE id
    // Not reset between types: Easy takes indexes 0 to 25, so Normal's first record, id 101, is
    // expected at index 26.
    size_t pos = 0;
    for (const TypeRange& r : kRanges) {
        SCOPED_TRACE(LevelTypeName(r.type));
        const GameCtrl::LevelDataList* list = gc->GetLevelDataList(r.type);
        ASSERT_NE(list, nullptr);
        // Asserted before the loop so that `(*list)[i]` stays within the list.
        ASSERT_EQ(int(list->size()), r.count);
        EXPECT_EQ(gc->GetLevelTypeCount(r.type), r.count);
        for (int i = 0; i < r.count; ++i) {
            const LevelData* d = (*list)[i];
            EXPECT_EQ(d->id, r.first + i);
            // Addresses are compared, so a type list that held copies of the records would fail
            // even with equal contents.
            EXPECT_EQ(d, &gc->LevelDatas()[pos++]);  // the same record in both lists
            EXPECT_EQ(GameCtrl::GetLevelTypeByID(d->id), r.type);
        }
    }
}

TEST_F(CatalogueTest, AssetNamesAndGaps) {
    struct Case {
        int id;
        const char* name;  // nullptr: no record
    };
    // The cases take the first and last id of each type, some in between, and the ids just outside
    // the ranges. Names are compared exactly as stored, odd spellings included. The three
    // placeholders close their types: 301 + 71 - 1 = 371, 401 + 36 - 1 = 436 and 501 + 16 - 1 =
    // 516.
    const Case cases[] = {
        {1, "Level_EasyGuide1"},          {16, "Level_EasyOtherUp"},
        {18, "Level_EasyDragPahtAndCloudSpine"}, {26, "Level_EasyBottom2TopHideJump"},
        {101, "Level_NormalDownMap1"},    {106, "Level_NormalFlayPan2"},
        {136, "Level_NormalSpine"},       {201, "Level_HardTrap"},
        {232, "Level_HardExtrusion"},     {301, "Level_HellDraw"},
        {313, "Level_HellMHZ"},           {340, "Level_HellJumpRotate"},
        {370, "Level_Hell5Fu"},           {371, "Level_Template"},
        {401, "Level_IOS_EX1"},           {435, "Level_IOS_EX35"},
        {436, "Level_Template"},          {501, "Level_EX_SCALE1"},
        {515, "Level_EX_SCALE15"},        {516, "Level_Template"},
        {0, nullptr},   {27, nullptr},  {100, nullptr}, {137, nullptr}, {200, nullptr}, {233, nullptr},
        {300, nullptr}, {372, nullptr}, {400, nullptr}, {437, nullptr}, {500, nullptr}, {517, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const LevelData* d = gc->GetLevelData(c.id);
        if (!c.name) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->assetName, c.name);
    }
    // Only the three placeholders share a name.
    std::set<std::string> names;
    int placeholders = 0;
    for (const LevelData& d : gc->LevelDatas()) {
        // `insert` reports false for a name already in the set, so the 214 records that are not
        // placeholders must all have different names.
        if (d.assetName == kLevelTemplateName) ++placeholders;
        else EXPECT_TRUE(names.insert(d.assetName).second) << d.assetName;
    }
    EXPECT_EQ(placeholders, 3);
}

TEST_F(CatalogueTest, TypeByIdAndNextLevel) {
    // The type comes from the id's number range alone, with no record needed: 150 is Normal
    // although Normal ends at 136. Ids outside the ranges, such as -5, 100 or 500, fall back to
    // Easy.
    const std::pair<int, LevelType> byId[] = {
        {-5, LevelType::Easy},   {1, LevelType::Easy},    {99, LevelType::Easy},      {100, LevelType::Easy},
        {101, LevelType::Normal}, {150, LevelType::Normal}, {199, LevelType::Normal}, {200, LevelType::Easy},
        {201, LevelType::Hard},   {299, LevelType::Hard},   {300, LevelType::Easy},   {301, LevelType::Hell},
        {399, LevelType::Hell},   {400, LevelType::Easy},   {401, LevelType::EX},     {499, LevelType::EX},
        {500, LevelType::Easy},   {501, LevelType::EX_SCALE}, {999, LevelType::EX_SCALE},
    };
    for (auto [id, type] : byId) EXPECT_EQ(GameCtrl::GetLevelTypeByID(id), type) << id;

    // A type's end leads to the next type after Easy, Normal and Hard; nowhere after the others.
    const std::pair<int, int> next[] = {
        {1, 2},     {25, 26},   {26, 101},  {135, 136}, {136, 201}, {231, 232}, {232, 301},
        {370, 371}, {371, -1},  {435, 436}, {436, -1},  {515, 516}, {516, -1},
    };
    // -1 means that no level follows. At a type's end the id jumps over the gap, as from 26 to
    // 101, while 371, the last Hell id, gives -1.
    for (auto [id, want] : next) EXPECT_EQ(gc->GetNextLevelId(id), want) << id;
}

TEST_F(CatalogueTest, OtherTypeValues) {
    // None and two numbers that belong to no member must all take the fallbacks: no list, a count
    // of 0, red, and empty texts.
    for (LevelType t : {LevelType::None, LevelType(42), LevelType(-1)}) {
        EXPECT_EQ(gc->GetLevelDataList(t), nullptr);
        EXPECT_EQ(gc->GetLevelTypeCount(t), 0);
        EXPECT_EQ(gc->GetLevelTypeColor(t), eng::Color(1, 0, 0, 1));
        EXPECT_EQ(gc->GetLevelTitle(t), "");
        EXPECT_EQ(gc->GetLevelTypeDesc(t), "");
    }
}

TEST_F(CatalogueTest, RebuildingGivesTheSameCatalogue) {
    // SetUp has already built the catalogue once, so a build that added to the old records would
    // give 434 here.
    gc->InitLevelDatas();
    EXPECT_EQ(gc->LevelDatas().size(), 217u);
    EXPECT_EQ(gc->GetLevelTypeCount(LevelType::Hell), 71);
}

TEST_F(CatalogueTest, CreateLevelDataAppendsAndCounts) {
    // Moves the counter to a free id; creating one record must advance it by exactly one.
    gc->tempId = 900;
    LevelData* d = gc->CreateLevelData(900, "Level_X");
    EXPECT_EQ(gc->tempId, 901);
    EXPECT_EQ(&gc->LevelDatas().back(), d);
    EXPECT_EQ(gc->GetLevelData(900), d);
    // Id 900 counts as EX_SCALE by its range, yet the type's count stays at 16.
    EXPECT_EQ(gc->GetLevelTypeCount(LevelType::EX_SCALE), 16);  // the caller files it in a type list
}

TEST_F(CatalogueTest, ColoursTitlesAndDescriptions) {
    // Each type gets a colour of its own, so two types mixed up in the lookup cannot pass
    // unnoticed.
    const eng::Color c[] = {{0.1f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.3f}, {0.4f, 0.4f, 0}, {0, 0.5f, 0.5f}, {0.6f, 0, 0.6f}};
    gc->levelTypeColor_Easy = c[0];
    gc->levelTypeColor_Normal = c[1];
    gc->levelTypeColor_Hard = c[2];
    gc->levelTypeColor_Hell = c[3];
    gc->levelTypeColor_EX = c[4];
    gc->levelTypeColor_EX_Scale = c[5];
    // The brackets show both which key was asked for and that the text went through the lookup
    // rather than being returned as the bare key.
    gc->textLookup = [](const std::string& k) { return "<" + k + ">"; };
    const char* titles[] = {"<gamename>", "<gamename>", "<gamename>", "<gamename>", "<level_ex>", "<level_ex>"};
    const char* descs[] = {"<level_easy>", "<level_normal>", "<level_hard>", "<level_hell>", "<level_ex_baoOther>",
                           "<level_ex_scale>"};
    for (int i = 0; i < 6; ++i) {
        // Relies on the members Easy to EX_SCALE having the values 0 to 5, which the registry test
        // below pins down.
        LevelType t = LevelType(i);
        SCOPED_TRACE(LevelTypeName(t));
        EXPECT_EQ(gc->GetLevelTypeColor(t), c[i]);
        EXPECT_EQ(gc->GetLevelTitle(t), titles[i]);
        EXPECT_EQ(gc->GetLevelTypeDesc(t), descs[i]);
    }
}

TEST_F(CatalogueTest, ExtraLevelDescriptionFollowsTheChannel) {
    gc->textLookup = [](const std::string& k) { return k; };
    Main* main = world->CreateObject("Main")->AddComponent<Main>();
    eng::Log::SetEnabled(true);  // Main switches the logger by its own settings
    const std::pair<EChannelType, const char*> cases[] = {
        {EChannelType::HYKB, "level_ex_bao"},         {EChannelType::Game4399, "level_ex_bao4399"},
        {EChannelType::GooglePlay, "level_ex_baoOther"}, {EChannelType::TapTap, "level_ex_baoOther"},
    };
    for (auto [channel, key] : cases) {
        // The channel changes on the same live Main, so the description has to be worked out on
        // each call and not kept from the first one.
        main->channelType = channel;
        EXPECT_EQ(gc->GetLevelTypeDesc(LevelType::EX), key) << EChannelTypeName(channel);
        EXPECT_EQ(gc->GetLevelTypeDesc(LevelType::EX_SCALE), "level_ex_scale");
    }
}

TEST_F(CatalogueTest, ShopOffer) {
    gc->InitShopDatas();
    gc->InitShopDatas();  // starts over rather than adding
    ASSERT_EQ(gc->ShopDatas().size(), 1u);
    const ShopData& s = gc->ShopDatas()[0];
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.price, 0);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.productID, "");
    // The arguments are id, price, count and product id, in that order.
    ShopData made = GameCtrl::GetShopData(7, 600, 5, "tips5");
    EXPECT_EQ(made.id, 7);
    EXPECT_EQ(made.price, 600);
    EXPECT_EQ(made.count, 5);
    EXPECT_EQ(made.productID, "tips5");
    EXPECT_EQ(gc->ShopDatas().size(), 1u);  // making an offer stores nothing
}

TEST(CatalogueRegistry, TypesAndEnumsAreKnownToAssets) {
    auto& reg = eng::TypeRegistry::Get();
    const eng::EnumInfo* lt = reg.FindEnum("LevelType");
    ASSERT_NE(lt, nullptr);
    const std::pair<const char*, int> members[] = {{"Easy", 0}, {"Normal", 1}, {"Hard", 2}, {"Hell", 3},
                                                   {"EX", 4},   {"EX_SCALE", 5}, {"None", 6}};
    for (auto [name, value] : members) {
        // Set back to -1 for each member, so a failed lookup cannot pass with the value left by
        // the previous one.
        int v = -1;
        EXPECT_TRUE(lt->ValueOf(name, v)) << name;
        EXPECT_EQ(v, value) << name;
        // The registry and LevelTypeName must agree on the spelling.
        EXPECT_EQ(LevelTypeName(LevelType(value)), name);
    }
    const eng::EnumInfo* gs = reg.FindEnum("EGameState");
    ASSERT_NE(gs, nullptr);
    int v = -1;
    EXPECT_TRUE(gs->ValueOf("GameOver", v));
    EXPECT_EQ(v, 3);
    const eng::TypeInfo* gc = reg.Find("GameCtrl");
    ASSERT_NE(gc, nullptr);
    for (const char* f : {"levelTypeColor_Easy", "levelTypeColor_EX_Scale"}) EXPECT_NE(gc->FindField(f), nullptr) << f;
}

using GameCtrlStartTest = GameDataTest;

TEST_F(GameCtrlStartTest, MenuStateAndDataBuiltOnTheFirstFrame) {
    GameCtrl* gc = GameCtrl::Instance();
    EXPECT_EQ(gc->gameState, EGameState::None);
    EXPECT_EQ(gc->curLevelId, 0);
    EXPECT_TRUE(gc->LevelDatas().empty());
    world->Frame();
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    EXPECT_EQ(gc->LevelDatas().size(), 217u);
    EXPECT_EQ(gc->ShopDatas().size(), 1u);
    EXPECT_EQ(gc->clearTimeDic.size(), 217u);  // placeholders included
    EXPECT_EQ(gc->isGetTipDic.size(), 217u);
    // One entry for each of the six playable types; None has none.
    EXPECT_EQ(gc->maxLevelIdDic.size(), 6u);
}
