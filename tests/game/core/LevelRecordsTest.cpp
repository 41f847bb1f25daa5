/*
 * Checks the level records through the preference store they share: results kept per level, the
 * star total over them, and the count of bonus levels that total opens. Tests seed keys directly
 * or through Keep, then read back both the stored integers and the answers derived from them.
 * UpdateBonusLevels turns stars into the stored count that IsOpen goes by, so it runs before the
 * opening checks.
 */
#include "game/core/LevelRecords.h"

#include <gtest/gtest.h>

#include "game/core/Keys.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class LevelRecordsTest : public testsupport::EngineFixture {
protected:
    LevelRecordsTest() : EngineFixture("records") {}
    // Gives levels 1, 2, ... three stars each and the last one the remainder, `total` in all.
    static void HoldStars(int total) {
        // A total of 14 gives levels 1 to 4 three stars and level 5 two. Later levels are not
        // cleared, so a smaller total needs a fresh store.
        for (int level = 1; total > 0; ++level, total -= 3) {
            engine::Prefs::SetInt(ComposedKey(keys::kStars, level), std::min(total, 3));
        }
    }
};

// The steps build on one another in one store, so their order matters. A time of 0 is a real best
// and must not be taken for a missing one, while -1 is refused although it is lower. Four stars
// are out of range and leave the three in place.
TEST_F(LevelRecordsTest, ABetterResultReplacesEachKeyAndAWorseOneLeavesIt) {
    struct Step {
        int stars;
        int seconds;
        bool changed;
        int starsAfter;
        int timeAfter;
    };
    // One level played again and again: the stars and the time each keep their own best.
    const Step steps[] = {{2, 90, true, 2, 90},  {1, 120, false, 2, 90}, {3, 100, true, 3, 90},
                          {2, 60, true, 3, 60},  {3, 60, false, 3, 60},  {1, 0, true, 3, 0},
                          {4, 50, false, 3, 0},  {0, 50, false, 3, 0},   {2, -1, false, 3, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.stars) + " stars in " + std::to_string(s.seconds) + " s");
        EXPECT_EQ(records::Keep(4, s.stars, s.seconds), s.changed);
        EXPECT_EQ(engine::Prefs::GetInt("Stars4"), s.starsAfter);
        EXPECT_EQ(engine::Prefs::GetInt("BestTime4"), s.timeAfter);
    }
    // Only levels 1 to 10 hold records; the numbers just outside are refused and write no stars.
    for (int level : {0, 11, -1}) EXPECT_FALSE(records::Keep(level, 3, 10)) << level;
    EXPECT_EQ(engine::Prefs::GetInt("Stars0"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Stars11"), 0);
}

TEST_F(LevelRecordsTest, BonusLevelsOpenAtTwelveFifteenAndEighteenStars) {
    struct Case {
        int total;
        int bonus;
        bool open8, open9, open10;
        int needed8, needed9, needed10;
    };
    const Case cases[] = {
        {0, 0, false, false, false, 12, 15, 18},  {11, 0, false, false, false, 1, 4, 7},
        {12, 1, true, false, false, 0, 3, 6},     {14, 1, true, false, false, 0, 1, 4},
        {15, 2, true, true, false, 0, 0, 3},      {17, 2, true, true, false, 0, 0, 1},
        {18, 3, true, true, true, 0, 0, 0},       {21, 3, true, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " stars");
        // A new store for each case, because the stored bonus count never drops and would carry
        // over from the case before.
        OpenStore(":memory:");
        engine::Prefs::SetInt(keys::kLevelLock, 7);
        HoldStars(c.total);
        EXPECT_EQ(records::TotalStars(), c.total);
        EXPECT_EQ(records::UpdateBonusLevels(), c.bonus);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kBonusLevels), c.bonus);
        EXPECT_EQ(records::IsOpen(8), c.open8);
        EXPECT_EQ(records::IsOpen(9), c.open9);
        EXPECT_EQ(records::IsOpen(10), c.open10);
        EXPECT_EQ(records::StarsNeeded(8), c.needed8);
        EXPECT_EQ(records::StarsNeeded(9), c.needed9);
        EXPECT_EQ(records::StarsNeeded(10), c.needed10);
        // Level 8 has no result even at 21 stars, which end at level 7, so its line is empty once
        // it is open.
        EXPECT_EQ(records::ButtonLine(8), c.needed8 ? std::to_string(c.needed8) + " \u2605 to open" : "");
    }
}

TEST_F(LevelRecordsTest, OpenBonusLevelsStayOpenAndLevelLockKeepsItsOwnRule) {
    engine::Prefs::SetInt(keys::kLevelLock, 3);
    engine::Prefs::SetInt(keys::kBonusLevels, 2);
    // Fewer stars than the stored count (a result reset by hand) close nothing again.
    HoldStars(5);
    EXPECT_EQ(records::UpdateBonusLevels(), 2);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kBonusLevels), 2);
    // Indexed by level: 1 to 3 open by "LevelLock", 8 and 9 by the stored bonus count of 2, and 0
    // and 11 lie outside the levels.
    const bool expected[] = {false, true, true, true, false, false, false, false, true, true, false, false};
    for (int level = 0; level <= 11; ++level) EXPECT_EQ(records::IsOpen(level), expected[level]) << level;
    // Levels 4 to 7 still open only by "LevelLock".
    EXPECT_EQ(records::StarsNeeded(5), 0);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelLock), 3);
}

TEST_F(LevelRecordsTest, TheButtonLineShowsTheBestStarsAndTime) {
    engine::Prefs::SetInt(keys::kLevelLock, 7);
    records::Keep(2, 2, 58);
    records::Keep(3, 3, 125);
    // A hand-edited store beyond three stars still shows three.
    engine::Prefs::SetInt("Stars5", 9);
    engine::Prefs::SetInt("BestTime5", 40);
    EXPECT_EQ(records::ButtonLine(1), "");
    EXPECT_EQ(records::ButtonLine(2), "\u2605\u2605\u2606  58 s");
    EXPECT_EQ(records::ButtonLine(3), "\u2605\u2605\u2605  125 s");
    EXPECT_EQ(records::ButtonLine(5), "\u2605\u2605\u2605  40 s");
    // Levels 2, 3 and 5 give 2 + 3 + 3: the stored 9 counts as three here too.
    EXPECT_EQ(records::TotalStars(), 8);
    EXPECT_EQ(records::StarText(1), "\u2605\u2606\u2606");
}

}  // namespace
}  // namespace game
