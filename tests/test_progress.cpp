/*
 * Checks how GameCtrl keeps the player's progress in eng::Prefs: level unlocks, stars, best clear
 * times, tip flags and the tip count. The tests drive a controller started by the fixture and
 * compare its getters with the stored keys, because some values are mirrored in memory while
 * others are read from the store each time. Reload() restarts the application to show what
 * survives, and it replaces the controller, so values put straight into the store for a mirrored
 * field show up only after it. CountCommitted() looks at the SQLite file through a second
 * connection, which tells committed writes from pending ones.
 */
#include <sqlite3.h>

#include <climits>
#include <cmath>

#include <string>
#include <vector>

#include "foundation/EventManager.h"
#include "game/GameCtrl.h"
#include "test_progress_fixture.h"

using eng::Prefs;

namespace {
class ProgressTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        gc = StartGame();
    }
    // Restarts the application and starts the controller again from the store.
    void Reload() {
        Restart();
        // The controller is replaced here. Any GameCtrl pointer or level data taken before
        // Reload() must be fetched again.
        gc = StartGame();
    }
    // Reads the store file through a connection of its own: sees only what is committed.
    int CountCommitted(const char* where) {
        // `where` is pasted into the SQL as it stands. A query that fails to prepare or to step
        // returns -1, so a broken condition cannot pass for a count of 0.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::string sql = std::string("SELECT count(*) FROM prefs WHERE ") + where;
        sqlite3_stmt* q = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            n = sqlite3_column_int(q, 0);
        // The statement goes before the connection: sqlite3_close() refuses with SQLITE_BUSY while
        // a statement is still open. Finalizing a null statement does nothing, so the failure path
        // needs no branch.
        sqlite3_finalize(q);
        sqlite3_close(db);
        return n;
    }
    GameCtrl* gc = nullptr;
};

// Counts only events that carry neither an object nor arguments. If the tip event gained a
// payload, the count would stay behind and the test would fail.
struct TipEvents {
    int count = 0;
    void On(const void*, const VeskEvent::Event& e) {
        if (e.obj == nullptr && e.eventArgs.args.empty()) ++count;
    }
};
}  // namespace

TEST_F(ProgressTest, FreshInstallDefaults) {
    // 0 means the type is locked. Easy, EX and EX_SCALE start at their own first level even with
    // an empty store.
    const std::pair<LevelType, int> unlocks[] = {{LevelType::Easy, 1}, {LevelType::Normal, 0}, {LevelType::Hard, 0},
                                                 {LevelType::Hell, 0}, {LevelType::EX, 401},   {LevelType::EX_SCALE, 501}};
    for (auto [t, id] : unlocks) {
        EXPECT_EQ(gc->maxLevelIdDic.at(t), id) << LevelTypeName(t);
        EXPECT_FALSE(gc->IsLevelTypePass(t)) << LevelTypeName(t);
        EXPECT_EQ(gc->GetLevelTypePassCount(t), 0);
        EXPECT_EQ(gc->GetTotalClearTimeByLevelType(t), 0.0f);
    }
    // IsLevelPass() asks whether the level is within its type's unlock, not whether it was won:
    // with Easy at 1, level 1 answers true and level 2 false, although no star exists yet.
    EXPECT_TRUE(gc->IsLevelPass(LevelType::Easy, 1));
    EXPECT_FALSE(gc->IsLevelPass(LevelType::Easy, 2));
    EXPECT_FALSE(gc->IsLevelPass(LevelType::Normal, 101));
    EXPECT_TRUE(gc->IsLevelPass(LevelType::EX, 401));
    EXPECT_EQ(gc->tipCount, 0);
    EXPECT_EQ(gc->TipCount(), 0);
    EXPECT_FALSE(gc->isExOpen);
    for (const LevelData& d : gc->LevelDatas()) {
        EXPECT_EQ(gc->GetLevelStar(d.id), 0);
        EXPECT_EQ(gc->GetClearTime(d.id), 0.0f);
        EXPECT_FALSE(gc->IsGetTip(d.id));
    }
    EXPECT_TRUE(Prefs::All().empty());  // reading writes nothing
}

TEST_F(ProgressTest, StartupReadsEveryKey) {
    Prefs::SetInt("CurGameLevelEasy", 26);
    Prefs::SetInt("CurGameLevelNormal", 120);
    Prefs::SetInt("CurGameLevelHard", 205);
    Prefs::SetInt("CurGameLevelHell", 333);
    Prefs::SetInt("CurGameLevelEX", 410);
    Prefs::SetInt("CurGameLevelEX_SCALE", 503);
    Prefs::SetInt("LEVEL_STAR_5", 1);
    Prefs::SetFloat("cleartime5", 12.5f);
    Prefs::SetFloat("cleartime371", 3.0f);
    Prefs::SetInt("isgettip7", 1);
    Prefs::SetInt("GAME_TIP_COUNT", -2);
    Prefs::SetInt("is_ex_open", 2);
    // The controller from SetUp() started before these keys were written, so its mirrored values
    // are still the defaults. Only a fresh start reads them.
    Reload();
    const std::pair<LevelType, int> unlocks[] = {{LevelType::Easy, 26}, {LevelType::Normal, 120}, {LevelType::Hard, 205},
                                                 {LevelType::Hell, 333}, {LevelType::EX, 410},  {LevelType::EX_SCALE, 503}};
    for (auto [t, id] : unlocks) EXPECT_EQ(gc->maxLevelIdDic.at(t), id) << LevelTypeName(t);
    EXPECT_EQ(gc->GetLevelStar(5), 1);
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::Easy), 1);
    EXPECT_EQ(gc->GetClearTime(5), 12.5f);
    EXPECT_EQ(gc->GetClearTime(371), 3.0f);
    EXPECT_TRUE(gc->IsGetTip(7));
    EXPECT_FALSE(gc->IsGetTip(8));
    EXPECT_EQ(gc->TipCount(), -2);
    EXPECT_TRUE(gc->isExOpen);  // above 0 reads as open
    EXPECT_TRUE(gc->IsLevelTypePass(LevelType::Easy));
}

TEST_F(ProgressTest, SetMaxLevelNeverMovesBackUnlessForced) {
    struct Step {
        int id;
        bool force;
        int want;
    };
    // Traced from an unlock of 1: 7 raises it, 5 is ignored, 7 changes nothing, 8 raises it, a
    // forced 5 lowers it, a forced 0 clears it, and 3 then counts as a rise from 0. The store must
    // agree after each step.
    const Step steps[] = {{7, false, 7}, {5, false, 7}, {7, false, 7}, {8, false, 8}, {5, true, 5}, {0, true, 0}, {3, false, 3}};
    for (const Step& s : steps) {
        gc->SetMaxLevel(s.id, LevelType::Easy, s.force);
        EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Easy), s.want) << s.id << (s.force ? " forced" : "");
        EXPECT_EQ(Prefs::GetInt("CurGameLevelEasy", -1), s.want);
    }
    gc->SetMaxLevel(12, LevelType::None, true);  // no unlock is kept for None
    EXPECT_EQ(gc->maxLevelIdDic.count(LevelType::None), 0u);
    EXPECT_FALSE(Prefs::HasKey("CurGameLevelNone"));
    Reload();
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Easy), 3);
}

TEST_F(ProgressTest, WinningTheLastLevelOfATypeOpensTheNext) {
    // As the result panel does after a win: star, then unlock of the next level.
    auto win = [&](int id) {
        gc->SetLevelStar(id, 1);
        int next = gc->GetNextLevelId(id);
        // The type comes from the next id, not from the level just won. That is how winning 26 in
        // Easy unlocks 101 in Normal.
        if (next > 0) gc->SetMaxLevel(next, GameCtrl::GetLevelTypeByID(next), false);
    };
    struct Case {
        int won;
        LevelType type, nextType;
        int nextId;
    };
    const Case cases[] = {
        {26, LevelType::Easy, LevelType::Normal, 101},
        {136, LevelType::Normal, LevelType::Hard, 201},
        {232, LevelType::Hard, LevelType::Hell, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        gc->SetMaxLevel(c.won, c.type, false);
        EXPECT_TRUE(gc->IsLevelTypePass(c.type));  // passed once its last level is unlocked
        EXPECT_FALSE(gc->IsLevelPass(c.nextType, c.nextId));
        win(c.won);
        EXPECT_EQ(gc->maxLevelIdDic.at(c.nextType), c.nextId);
        // The finished type keeps its last id as its unlock, because the step forward was booked
        // on the next type.
        EXPECT_EQ(gc->maxLevelIdDic.at(c.type), c.won);
        EXPECT_TRUE(gc->IsLevelPass(c.nextType, c.nextId));
        EXPECT_FALSE(gc->IsLevelPass(c.nextType, c.nextId + 1));
    }
    // Hell counts its placeholder: passed only once the last real level is won.
    gc->SetMaxLevel(370, LevelType::Hell, false);
    // The last Hell id is 371, the placeholder, so an unlock of 370 falls one short. Winning 370
    // moves the unlock to 371, and that alone makes the type count as passed.
    EXPECT_FALSE(gc->IsLevelTypePass(LevelType::Hell));
    win(370);
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Hell), 371);
    EXPECT_TRUE(gc->IsLevelTypePass(LevelType::Hell));
    win(371);  // nothing follows the placeholder
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Hell), 371);
    // With no next id, win() skips SetMaxLevel(), so EX keeps the value it had from the start.
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::EX), 401);
}

TEST_F(ProgressTest, StarsOnlyRise) {
    // The second number is the star expected after the call: lower and negative values leave the
    // stored one alone, so -3 after 1 still reads 1.
    const std::pair<int, int> steps[] = {{0, 0}, {1, 1}, {0, 1}, {-3, 1}, {2, 2}, {1, 2}};
    for (auto [set, want] : steps) {
        gc->SetLevelStar(12, set);
        EXPECT_EQ(gc->GetLevelStar(12), want) << set;
    }
    EXPECT_FALSE(Prefs::HasKey("LEVEL_STAR_13"));
    gc->SetLevelStar(13, 1);
    gc->SetLevelStar(101, 1);
    // Counts levels that have a star and does not add the stars up: level 12 holds 2 and level 13
    // holds 1, yet the answer is 2, not 3.
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::Easy), 2);
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::Normal), 1);
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::None), 0);
    Prefs::SetInt("LEVEL_STAR_13", 0);  // no mirror: the store is read each time
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::Easy), 1);
}

TEST_F(ProgressTest, ClearTimeRoundsToTwoDecimalsTiesToEven) {
    // The time is widened to double before rounding; exact halves go to the even neighbour.
    const std::pair<float, double> cases[] = {
        {12.3f, 12.3},   {0.125f, 0.12},  {0.375f, 0.38},  {0.625f, 0.62},  {0.875f, 0.88}, {2.675f, 2.67},
        {12.345f, 12.35}, {1.005f, 1.0},  {33.335f, 33.33}, {10.004f, 10.0}, {0.004f, 0.0},  {150.0f, 150.0},
        {99.999f, 100.0},
    };
    int id = 1;
    // Each case takes a new level id, so no earlier best time can hide the rounded result.
    for (auto [in, want] : cases) {
        SCOPED_TRACE(in);
        gc->UpdateClearTime(id, in);
        EXPECT_EQ(gc->newClearTime, float(want));
        // A result of 0 counts as no time; only a better (or first) time is kept.
        EXPECT_EQ(gc->GetClearTime(id), float(want));
        // The default of -1 shows that 0.004 does write its key, with the value 0. A run of
        // exactly 0 writes no key at all, as the next test checks.
        EXPECT_EQ(Prefs::GetFloat("cleartime" + std::to_string(id), -1), float(want));
        ++id;
    }
}

TEST_F(ProgressTest, ClearTimeKeepsTheBest) {
    struct Step {
        float run, best, shown;
    };
    // The 15.0 run is slower than the best, so 12.3 stays stored while newClearTime still shows
    // 15.0. Runs of 0 and -4 change neither value.
    const Step steps[] = {{12.3f, 12.3f, 12.3f}, {15.0f, 12.3f, 15.0f}, {11.0f, 11.0f, 11.0f},
                          {0.0f, 11.0f, 11.0f},  {-4.0f, 11.0f, 11.0f}, {11.0f, 11.0f, 11.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.run);
        gc->UpdateClearTime(202, s.run);
        EXPECT_EQ(gc->GetClearTime(202), s.best);
        EXPECT_EQ(Prefs::GetFloat("cleartime202", -1), s.best);
        EXPECT_EQ(gc->newClearTime, s.shown);  // the run's own time; unchanged by a time of 0 or less
    }
    gc->UpdateClearTime(203, 0);
    EXPECT_FALSE(Prefs::HasKey("cleartime203"));
    // If this 0 were compared as a real time, no positive run could ever beat it and 99 would be
    // lost.
    Prefs::SetFloat("cleartime204", 0);  // a stored 0 is no time: the next positive time wins
    Reload();
    gc->UpdateClearTime(204, 99.0f);
    EXPECT_EQ(gc->GetClearTime(204), 99.0f);
    EXPECT_EQ(gc->GetClearTime(202), 11.0f);
}

TEST_F(ProgressTest, ClearTimesPerType) {
    float total = 0;
    for (const LevelData* d : *gc->GetLevelDataList(LevelType::Easy)) {
        // Checked before each time is set, so the last pass proves that 25 timed levels out of 26
        // are not enough.
        EXPECT_FALSE(gc->IsLevelTypeHaveClearTimeAll(LevelType::Easy));
        gc->UpdateClearTime(d->id, 2.5f);
        total += 2.5f;
    }
    EXPECT_TRUE(gc->IsLevelTypeHaveClearTimeAll(LevelType::Easy));
    // 2.5 and its sums are exact in binary, so the float totals can be compared for equality. The
    // same goes for 4.0 + 1.25 = 5.25 below.
    EXPECT_EQ(gc->GetTotalClearTimeByLevelType(LevelType::Easy), total);
    EXPECT_EQ(gc->GetClearTimeListByLevelType(LevelType::Easy), std::vector<float>(26, 2.5f));

    gc->UpdateClearTime(301, 4.0f);
    gc->UpdateClearTime(303, 1.25f);
    std::vector<float> hell = gc->GetClearTimeListByLevelType(LevelType::Hell);
    // Levels 301 to 371, the placeholder included. The list keeps a slot for untimed levels,
    // filled with 0, so index 1 stands for level 302.
    ASSERT_EQ(hell.size(), 71u);
    EXPECT_EQ(hell[0], 4.0f);
    EXPECT_EQ(hell[1], 0.0f);
    EXPECT_EQ(hell[2], 1.25f);
    EXPECT_EQ(gc->GetTotalClearTimeByLevelType(LevelType::Hell), 5.25f);
    // Every real Hell level timed: the placeholder still has none.
    for (int id = 301; id <= 370; ++id) gc->UpdateClearTime(id, 1.0f);
    EXPECT_FALSE(gc->IsLevelTypeHaveClearTimeAll(LevelType::Hell));
    // A type without levels has nothing left to time, so "all timed" is true while its list is
    // empty and its total 0.
    EXPECT_TRUE(gc->IsLevelTypeHaveClearTimeAll(LevelType::None));
    EXPECT_TRUE(gc->GetClearTimeListByLevelType(LevelType::None).empty());
    EXPECT_EQ(gc->GetTotalClearTimeByLevelType(LevelType::None), 0.0f);
}

TEST_F(ProgressTest, TipFlagsAreNeverErased) {
    gc->UpdateGetTip(7, true);
    EXPECT_TRUE(gc->IsGetTip(7));
    EXPECT_EQ(Prefs::GetInt("isgettip7", -1), 1);
    gc->UpdateGetTip(7, false);
    EXPECT_FALSE(gc->IsGetTip(7));
    // Clearing a flag changes only the running controller. The stored 1 stays, which is why level
    // 7 answers true again after the reload.
    EXPECT_EQ(Prefs::GetInt("isgettip7", -1), 1);
    gc->UpdateGetTip(8, false);
    EXPECT_FALSE(Prefs::HasKey("isgettip8"));
    gc->UpdateGetTip(999, true);  // not in the catalogue: stored, never answered
    EXPECT_FALSE(gc->IsGetTip(999));
    EXPECT_EQ(Prefs::GetInt("isgettip999", -1), 1);
    Reload();
    EXPECT_TRUE(gc->IsGetTip(7));
}

TEST_F(ProgressTest, TipCountMayGoNegativeAndAnnouncesEachChange) {
    TipEvents events;
    auto handler = VeskEvent::EventHandler::Make<&TipEvents::On>(&events);
    VeskEvent::EventManager::Instance()->Register("Event_Update_Tip_Count", handler);
    // The running count goes from 0 to -1, 4, 3 and -7. AddTipCount() accepts negative amounts,
    // and no step is stopped at 0.
    const std::pair<int, int> steps[] = {{0, -1}, {5, 4}, {0, 3}, {-10, -7}};  // 0: UseTip, else AddTipCount
    int pushes = 0;
    for (auto [add, want] : steps) {
        if (add == 0) gc->UseTip();
        else gc->AddTipCount(add);
        EXPECT_EQ(gc->TipCount(), want);
        EXPECT_EQ(Prefs::GetInt("GAME_TIP_COUNT", 99), want);
        // Exactly one event per change: both a missing and a doubled announcement would break the
        // equality.
        EXPECT_EQ(events.count, ++pushes);
    }
    // The handler points at the local `events`, so it must be taken off the shared manager before
    // the test returns.
    VeskEvent::EventManager::Instance()->UnRegister("Event_Update_Tip_Count", handler);
    Reload();
    EXPECT_EQ(gc->TipCount(), -7);
}

TEST_F(ProgressTest, OpenExLevelPersists) {
    gc->OpenExLevel();
    EXPECT_TRUE(gc->isExOpen);
    EXPECT_EQ(Prefs::GetInt("is_ex_open", -1), 1);
    Reload();
    EXPECT_TRUE(gc->isExOpen);
}

TEST_F(ProgressTest, ResetGameClearsUnlocksAndStarsOnly) {
    // Every level gets a star first, so the zeros checked after the reset must come from
    // ResetGame() and not from absent keys.
    for (const LevelData& d : gc->LevelDatas()) gc->SetLevelStar(d.id, 1);
    gc->SetMaxLevel(26, LevelType::Easy, false);
    gc->SetMaxLevel(136, LevelType::Normal, false);
    gc->SetMaxLevel(232, LevelType::Hard, false);
    gc->SetMaxLevel(371, LevelType::Hell, false);
    gc->SetMaxLevel(420, LevelType::EX, false);
    gc->SetMaxLevel(505, LevelType::EX_SCALE, false);
    gc->UpdateClearTime(5, 12.34f);
    gc->UpdateGetTip(5, true);
    gc->AddTipCount(3);
    gc->OpenExLevel();
    // A key that none of the calls above writes, put in directly to show that the reset leaves
    // other entries of the store alone.
    Prefs::SetInt("archieve3cur", 1);

    gc->ResetGame();
    // EX and EX_SCALE keep their unlocks but lose their stars like the other types, so the pass
    // count is 0 for all six.
    const std::pair<LevelType, int> unlocks[] = {{LevelType::Easy, 1}, {LevelType::Normal, 0}, {LevelType::Hard, 0},
                                                 {LevelType::Hell, 0}, {LevelType::EX, 420},   {LevelType::EX_SCALE, 505}};
    for (auto [t, id] : unlocks) {
        EXPECT_EQ(gc->maxLevelIdDic.at(t), id) << LevelTypeName(t);
        EXPECT_EQ(gc->GetLevelTypePassCount(t), 0);
    }
    EXPECT_FALSE(gc->IsLevelTypePass(LevelType::Easy));
    for (const LevelData& d : gc->LevelDatas()) EXPECT_EQ(Prefs::GetInt("LEVEL_STAR_" + std::to_string(d.id), -1), 0) << d.id;
    // Committed by the time the call returns, as one other reader of the file sees it.
    EXPECT_EQ(CountCommitted("key LIKE 'LEVEL_STAR_%' AND value = 0"), 217);
    EXPECT_EQ(CountCommitted("key = 'CurGameLevelEasy' AND value = 1"), 1);
    EXPECT_EQ(CountCommitted("key = 'CurGameLevelHell' AND value = 0"), 1);

    Reload();
    for (auto [t, id] : unlocks) EXPECT_EQ(gc->maxLevelIdDic.at(t), id) << LevelTypeName(t);
    EXPECT_EQ(gc->GetClearTime(5), 12.34f);
    EXPECT_TRUE(gc->IsGetTip(5));
    EXPECT_EQ(gc->TipCount(), 3);
    EXPECT_TRUE(gc->isExOpen);
    EXPECT_EQ(Prefs::GetInt("archieve3cur", 0), 1);
    EXPECT_EQ(gc->GetLevelStar(1), 0);
}

TEST_F(ProgressTest, WritesAfterAResetAreCommittedAtOnce) {
    gc->ResetGame();
    gc->SetLevelStar(3, 1);
    // Were the reset to leave a transaction open, this later write would wait inside it and the
    // second connection would count 0.
    EXPECT_EQ(CountCommitted("key = 'LEVEL_STAR_3' AND value = 1"), 1);
}

// Absurd stored values read as the nearest sound one, with one line each; nothing read overflows.
TEST_F(ProgressTest, AbsurdStoredValuesReadAsTheNearestSoundOne) {
    const int easyCount = gc->GetLevelTypeCount(LevelType::Easy);
    struct Unlock {
        int stored;
        int read;
    };
    // The valid range runs from the type's first id to first id + count. For Easy with 26 levels
    // that is 1 to 27: one step past the last level is kept, anything higher is cut to it, and
    // anything below 1 reads as 1, since Easy has no locked state.
    for (const Unlock& u : {Unlock{-5, 1}, Unlock{0, 1}, Unlock{1, 1}, Unlock{7, 7}, Unlock{easyCount + 1, easyCount + 1},
                            Unlock{easyCount + 2, easyCount + 1}, Unlock{40000000, easyCount + 1}, Unlock{INT_MAX, easyCount + 1},
                            Unlock{INT_MIN, 1}})
        EXPECT_EQ(GameCtrl::SoundUnlock(LevelType::Easy, u.stored, easyCount), u.read) << u.stored;
    EXPECT_EQ(GameCtrl::SoundUnlock(LevelType::Normal, 50, 26), 0) << "below the category: locked";
    EXPECT_EQ(GameCtrl::SoundUnlock(LevelType::Normal, 101, 26), 101);
    // The same rule with a first id of 101 and a count of 26: 101 + 26 = 127.
    EXPECT_EQ(GameCtrl::SoundUnlock(LevelType::Normal, INT_MAX, 26), 127);
    struct Time {
        float stored, read;
    };
    // A time outside the range becomes 0, meaning no time, and is not cut to the limit; the limit
    // itself is still accepted. NaN needs care when changing the check, because every ordered
    // comparison with it is false.
    for (const Time& t : {Time{12.5f, 12.5f}, Time{0, 0}, Time{-3, 0}, Time{1e30f, 0}, Time{INFINITY, 0}, Time{NAN, 0},
                          Time{GameCtrl::kMaxClearTime, GameCtrl::kMaxClearTime}})
        EXPECT_EQ(GameCtrl::SoundClearTime(t.stored), t.read) << t.stored;

    std::vector<std::string> lines;
    // Set before Reload(), since the stored values are judged during start-up. Only error lines
    // that begin with "progress: " are collected, so other messages do not disturb the count.
    eng::Log::SetSink([&](eng::LogLevel lv, std::string_view m) {
        if (lv == eng::LogLevel::Error && m.rfind("progress: ", 0) == 0) lines.emplace_back(m);
    });
    Prefs::SetInt("CurGameLevelEasy", 40000000);
    Prefs::SetString("CurGameLevelNormal", "text");
    Prefs::SetFloat("cleartime5", 1e30f);
    Prefs::SetFloat("cleartime6", 7.25f);
    Reload();
    // The sink holds a reference to `lines`, so it has to be removed before that vector goes out
    // of scope.
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Easy), easyCount + 1);
    // Text under a number key reads as the default for Normal, which is locked.
    EXPECT_EQ(gc->maxLevelIdDic.at(LevelType::Normal), 0);
    EXPECT_EQ(gc->GetClearTime(5), 0.0f);
    EXPECT_EQ(gc->GetClearTime(6), 7.25f);
    // One line each for the huge unlock, the text and the 1e30 time; the valid 7.25 adds none.
    EXPECT_EQ(lines.size(), 3u);
    // The corrected unlock lies one past the last Easy level, and that still counts as passed.
    EXPECT_TRUE(gc->IsLevelTypePass(LevelType::Easy));
}
