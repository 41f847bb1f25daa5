#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"

// The garage's date-times and the text form of the "SavedTime" stamp.
//
// A date-time is a count of 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, read on the local wall clock. The stamp stores the UTC instant of such a
// local date-time in the low 62 bits of a signed 64-bit number with bit 63 set (the mark of a
// local date-time), written in decimal; every stamp therefore begins with "-".
namespace game::savedtime {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// Ticks of 1970-01-01 00:00:00.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Ticks of 9999-12-31 23:59:59.9999999, the last date-time there is.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Returns the tick count of a calendar date-time (nanoseconds below a tick are dropped).
std::int64_t TicksOf(const engine::LocalDateTime& dateTime);
// Returns the calendar date-time of a tick count in 0..kMaxTicks.
engine::LocalDateTime DateTimeOf(std::int64_t ticks);
// Returns the device clock's current local date-time in ticks.
std::int64_t NowLocal();

// Returns the stamp text of a local date-time given in ticks.
std::string Encode(std::int64_t localTicks);
// Returns the local date-time (ticks) a stamp text stands for, converted with the zone's offset
// at that instant; nullopt when the text is not a signed 64-bit decimal number or names no
// date-time between year 1 and year 9999. A number without the local mark is taken as a
// plain tick count.
std::optional<std::int64_t> Decode(std::string_view text);

// Returns the hours from `earlier` to `later` (negative when `later` comes first), fraction kept.
double HoursBetween(std::int64_t later, std::int64_t earlier);

}  // namespace game::savedtime
