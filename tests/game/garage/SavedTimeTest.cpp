/*
 * Checks the conversion between local dates, tick counts and the text stored for a time stamp.
 * Dates go through TicksOf to local ticks, Encode turns those into text that holds the UTC
 * instant, and Decode brings the text back to ticks on the local clock. Both directions depend on
 * the time zone in force, so the tests that use them set a ScopedZone first.
 */
#include "game/garage/SavedTime.h"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.h"

namespace game {
namespace {

namespace st = savedtime;

TEST(SavedTimeTest, TicksCountFromYearOneOfTheGregorianCalendar) {
    EXPECT_EQ(st::TicksOf({1, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(st::TicksOf({1970, 1, 1, 0, 0, 0}), st::kUnixEpochTicks);
    // The last 100-nanosecond step of year 9999 is the largest tick count, so the fraction ends in
    // 900 and not 999.
    EXPECT_EQ(st::TicksOf({9999, 12, 31, 23, 59, 59, 999'999'900}), st::kMaxTicks);
    // 2000 is a leap year, so 29 February lies between the two dates.
    EXPECT_EQ(st::TicksOf({2000, 3, 1, 0, 0, 0}) - st::TicksOf({2000, 2, 28, 0, 0, 0}), 2 * st::kTicksPerDay);
    const engine::LocalDateTime back = st::DateTimeOf(st::TicksOf({2026, 12, 23, 10, 4, 5, 300}));
    EXPECT_EQ((std::vector<int>{back.year, back.month, back.day, back.hour, back.minute, back.second, back.nanosecond}),
              (std::vector<int>{2026, 12, 23, 10, 4, 5, 300}));
}

TEST(SavedTimeTest, TheStampHoldsTheUtcInstantWithTheLocalMarkInEveryZone) {
    struct Case {
        const char* zone;
        long offsetMinutes;  // in December
    };
    const engine::LocalDateTime local{2026, 12, 23, 10, 0, 0};
    for (const Case& c : {Case{"UTC", 0}, Case{"America/New_York", -300}, Case{"Asia/Kolkata", 330}}) {
        SCOPED_TRACE(c.zone);
        fixtures::ScopedZone zone(c.zone);
        const std::int64_t localTicks = st::TicksOf(local);
        const std::int64_t utcTicks = st::kUnixEpochTicks + engine::Platform::LocalToUnixSeconds(local) * st::kTicksPerSecond;
        const std::string text = st::Encode(localTicks);
        // The UTC instant with bit 63 set: T - 2^63, whatever the zone.
        EXPECT_EQ(text, std::to_string(utcTicks + INT64_MIN));
        ASSERT_EQ(text[0], '-');
        // Local time is UTC plus the offset: 10:00 in New York is 15:00 UTC, a difference of
        // -(-300) minutes.
        EXPECT_EQ(utcTicks - localTicks, -c.offsetMinutes * 60 * st::kTicksPerSecond);
        EXPECT_EQ(st::Decode(text), localTicks);
    }
}

TEST(SavedTimeTest, AStampReadInAnotherZoneShowsTheSameInstantOnThatZonesClock) {
    std::string text;
    {
        fixtures::ScopedZone zone("UTC");
        text = st::Encode(st::TicksOf({2026, 7, 1, 12, 0, 0}));
    }
    fixtures::ScopedZone zone("America/New_York");
    EXPECT_EQ(st::Decode(text), st::TicksOf({2026, 7, 1, 8, 0, 0})) << "summer time, UTC-4";
}

TEST(SavedTimeTest, TextsThatAreNotSigned64BitNumbersDoNotDecode) {
    fixtures::ScopedZone zone("UTC");
    // The last three are one below the signed 64-bit range, one above it, and one tick past
    // kMaxTicks, which fits in 64 bits yet is no date.
    for (const char* bad : {"", "abc", "-", "12x", " 5", "+5", "1.5", "-9223372036854775809", "9223372036854775808",
                            "3155378976000000000"}) {
        EXPECT_FALSE(st::Decode(bad).has_value()) << '"' << bad << '"';
    }
    // Without the local mark the number is a plain tick count.
    EXPECT_EQ(st::Decode("0"), 0);
    EXPECT_EQ(st::Decode("630822816000000000"), st::TicksOf({2000, 1, 1, 0, 0, 0}));
}

TEST(SavedTimeTest, HoursKeepTheirFraction) {
    EXPECT_DOUBLE_EQ(st::HoursBetween(st::kTicksPerHour * 30 + st::kTicksPerHour / 2, 0), 30.5);
    EXPECT_DOUBLE_EQ(st::HoursBetween(0, 3 * st::kTicksPerHour), -3.0);
}

}  // namespace
}  // namespace game
