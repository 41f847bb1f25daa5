/*
 * Runs the level rating through tables of inputs and expected results. Time left and contacts
 * combine into one to three stars, while a tally decides which touches count as contacts. The
 * tally remembers earlier touches, so the rows of its table depend on their order.
 */
#include "game/level/StarRating.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(StarRatingTest, TimeLeftGivesTheStarsAndContactsTakeThemAway) {
    struct Case {
        float left;
        float limit;
        int contacts;
        int stars;
    };
    // Three stars need 40 percent of the limit left (144 of 360), two need 15 percent (54). One or
    // two contacts cost a star and three or more cost two, but one star always remains, also with
    // a limit of zero.
    const Case cases[] = {
        {200, 360, 0, 3}, {144, 360, 0, 3},  {143.9f, 360, 0, 2}, {54, 360, 0, 2}, {53.9f, 360, 0, 1},
        {1, 360, 0, 1},   {0, 360, 0, 1},    {-2, 360, 0, 1},     {200, 360, 1, 2}, {200, 360, 2, 2},
        {200, 360, 3, 1}, {200, 360, 40, 1}, {60, 360, 1, 1},     {10, 360, 5, 1},  {100, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rating::StarsFor(c.left, c.limit, c.contacts), c.stars)
            << c.left << " of " << c.limit << " s left, " << c.contacts << " contacts";
    }
}

TEST(StarRatingTest, SecondsTakenAreRoundedUp) {
    struct Case {
        float left;
        float limit;
        int taken;
    };
    // The last row leaves a hair more than 58 s, which plain rounding up would turn into 59.
    const Case cases[] = {{360, 360, 0}, {359.99f, 360, 1}, {302, 360, 58}, {301.5f, 360, 59},
                          {0, 200, 200}, {-0.5f, 200, 200}, {141.99999f, 200, 58}};
    for (const Case& c : cases) EXPECT_EQ(rating::SecondsTaken(c.left, c.limit), c.taken) << c.left << " of " << c.limit;
    const rating::LevelResult result = rating::Rate(3, 302, 360, 1);
    EXPECT_EQ(result.level, 3);
    EXPECT_EQ(result.stars, 2);
    EXPECT_EQ(result.secondsTaken, 58);
    EXPECT_EQ(result.contacts, 1);
}

TEST(StarRatingTest, ContactsCountBumpsButNotTheGroundOrAScrapeAlongOneWall) {
    const engine::ObjectId wall{7, 1}, post{8, 1}, reusedSlot{7, 2};
    const engine::Vec3 side{1, 0, 0}, ground{0, 1, 0}, kerb{0.6f, 0.8f, 0}, slope{0.8f, 0.6f, 0};
    struct Touch {
        engine::ObjectId other;
        engine::Vec3 normal;
        double at;
        bool counts;
    };
    // A gap of 0.7 continues a scrape, one of 1.1 ends it. A normal with y 0.8 is ground, with 0.6
    // a wall. The ground touch at 9.0 does not renew the scrape, or the one at 9.1 would not
    // count.
    const Touch touches[] = {
        {wall, side, 1.0, true},        {wall, side, 1.5, false},  // the same scrape
        {wall, side, 2.2, false},       {wall, side, 3.3, true},   // each touch renews the scrape
        {post, side, 3.4, true},        {post, ground, 5.0, false}, {wall, kerb, 9.0, false},
        {wall, slope, 9.1, true},       {reusedSlot, side, 9.2, true},
    };
    rating::ContactTally tally;
    int expected = 0;
    for (const Touch& t : touches) {
        EXPECT_EQ(tally.Note(t.other, t.normal, t.at), t.counts) << "at " << t.at;
        expected += t.counts ? 1 : 0;
        EXPECT_EQ(tally.count(), expected);
    }
}

}  // namespace
}  // namespace game
