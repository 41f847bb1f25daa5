/*
 * Checks how Platform parses date-times and how its clock, read as nanoseconds since 1970, is set
 * and advanced. Starts are given as local date fields, so the expected counts hold only in the
 * zone that the fixture sets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Runs a test in the UTC zone and leaves the device clock at an ordinary date.
class PlatformClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old zone is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        Platform::SetClockStart({2026, 12, 23, 10, 0, 0});
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own copy of the zone, so it has to read TZ again after the
        // change.
        tzset();
    }

private:
    std::optional<std::string> savedZone_;
};

TEST_F(PlatformClockTest, ParsesOnlyDateTimesTheClockCanHold) {
    struct Case {
        const char* text;
        bool parses;
    };
    // A signed 64-bit nanosecond count reaches about 292 years either side of 1970, so 2200 fits
    // and 1600 does not.
    const Case cases[] = {
        {"2026-12-23T10:00:00", true},
        {"2026-12-23 10:00", true},
        {"1970-01-01T00:00:00", true},
        {"2200-12-31T23:59:59", true},
        {"4052-12-23T10:00:00", false},  // past the 64-bit nanosecond count
        {"0001-01-01T00:00:00", false},
        {"1600-06-01T12:00:00", false},
        {"2026-12-23T-1:00:00", false},  // a signed field
        {"2026-12-23T10:-5:00", false},
        {"2026-12-23T10:00:-1", false},
        {"2026-13-01T00:00:00", false},
        {"yesterday", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::ParseDateTime(c.text).has_value(), c.parses);
    }
}

TEST_F(PlatformClockTest, StartPastTheNanosecondCountKeepsTheClockItHad) {
    const LocalDateTime starts[] = {{4052, 12, 23, 10, 0, 0}, {1, 1, 1, 0, 0, 0}};
    for (const LocalDateTime& start : starts) {
        SCOPED_TRACE(start.year);
        // Set anew for each case, so the second does not depend on what the first left behind.
        Platform::SetClockStart({2026, 12, 23, 10, 0, 0});
        Platform::SetClockStart(start);
        // Still the one set before, not a wrapped-around count.
        EXPECT_EQ(Platform::NowUnixNanoseconds(), 1'798'020'000'000'000'000LL);
    }
}

TEST_F(PlatformClockTest, OrdinaryClockRunsWithTheFrames) {
    // The last field is nanoseconds: 1.5 s of frames plus these 500 give the 1,500,000,500 added
    // below.
    Platform::SetClockStart({2026, 12, 23, 10, 0, 0, 500});
    Platform::AdvanceClock(1.5);
    EXPECT_EQ(Platform::NowUnixNanoseconds(), 1'798'020'000'000'000'000LL + 1'500'000'500LL);
}

}  // namespace
}  // namespace engine
