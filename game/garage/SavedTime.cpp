/*
 * Converts wall-clock times to 100 ns ticks counted from 0001-01-01 and to the decimal text kept
 * in saves. Encode shifts a local time to UTC and marks it; Decode checks the text, then shifts it
 * back with the zone's offset at that instant. The date helpers work on years that start in March,
 * which puts the leap day last.
 */
#include "game/garage/SavedTime.h"

#include <charconv>

namespace game::savedtime {
namespace {

// The low 62 bits hold the ticks and bit 63 the local mark. That is the sign bit, so every encoded
// text is a negative number.
constexpr std::uint64_t kLocalMark = 1ull << 63;
constexpr std::uint64_t kTicksMask = (1ull << 62) - 1;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = kUnixEpochTicks / kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before. 1970-01-01 becomes year 1969, era 4, year 369
    // of the era and day 306, which sums to 719468 and so returns 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The date of a day count since 1970-01-01 (civil_from_days).
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that a plain division by 365 gives the year of the
    // era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: day 306 gives 10, which the lines below turn into 1 January.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Plain division rounds towards zero; this rounds down, so one tick before 1970 falls in
    // second -1, not 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The zone's offset in ticks at a UTC instant given in ticks.
std::int64_t OffsetTicksAtUtc(std::int64_t utcTicks) {
    return static_cast<std::int64_t>(engine::Platform::UtcOffsetSeconds(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond))) *
           kTicksPerSecond;
}

}  // namespace

std::int64_t TicksOf(const engine::LocalDateTime& t) {
    const std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) + kEpochDays;
    // The epoch shift makes 0001-01-01 day 0. Nanoseconds below a full tick are dropped: 250
    // becomes 2 ticks.
    return days * kTicksPerDay + (static_cast<std::int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * kTicksPerSecond +
           t.nanosecond / 100;
}

engine::LocalDateTime DateTimeOf(std::int64_t ticks) {
    engine::LocalDateTime out;
    const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    std::int64_t rest = ticks - days * kTicksPerDay;
    CivilFromDays(days - kEpochDays, out.year, out.month, out.day);
    const std::int64_t seconds = rest / kTicksPerSecond;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    out.nanosecond = static_cast<int>(rest % kTicksPerSecond * 100);
    return out;
}

std::int64_t NowLocal() { return TicksOf(engine::Platform::NowLocal()); }

std::string Encode(std::int64_t localTicks) {
    // The zone's rules say which instant this wall-clock reading was.
    const engine::LocalDateTime local = DateTimeOf(localTicks);
    const std::int64_t unixSeconds = engine::Platform::LocalToUnixSeconds(local);
    // The offset is the one in force at the saved instant, not today's, so a summer time encoded
    // in winter keeps its summer offset.
    const std::int64_t offset = static_cast<std::int64_t>(engine::Platform::UtcOffsetSeconds(unixSeconds)) * kTicksPerSecond;
    std::int64_t utc = localTicks - offset;
    // Midnight of 0001-01-01 in a zone ahead of UTC falls below zero; adding 2^62 keeps it within
    // the 62 bits, and Decode takes it off again.
    if (utc < 0) utc += kTicksCeiling;
    const std::uint64_t bits = (static_cast<std::uint64_t>(utc) & kTicksMask) | kLocalMark;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> Decode(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be one number that fits 64 bits: "12a" stops early and is refused.
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Without the mark the ticks are returned as stored, with no zone shift.
    if ((bits & kLocalMark) == 0) {
        if (ticks > kMaxTicks) return std::nullopt;
        return ticks;
    }
    // An instant just before year 1 in UTC was stored with 2^62 added.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    // Uses the zone of the device reading it: 10:00 saved at +2 is 08:00 UTC and reads as 09:00 at
    // +1.
    const std::int64_t local = ticks + OffsetTicksAtUtc(ticks);
    if (local < 0 || local > kMaxTicks) return std::nullopt;
    return local;
}

double HoursBetween(std::int64_t later, std::int64_t earlier) {
    // Ninety minutes give 1.5; the result is negative when `later` is the smaller reading.
    return static_cast<double>(later - earlier) / static_cast<double>(kTicksPerHour);
}

}  // namespace game::savedtime
