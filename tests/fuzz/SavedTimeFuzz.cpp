// The "SavedTime" stamp. The first byte picks a time zone (fixed offsets, and one with summer
// time), the rest is the stamp text. A stamp that decodes names a date-time of years 1 to
// 9999, whose calendar form gives the same ticks back; in a zone of one fixed offset, the
// stamp of that date-time decodes to it again. The same holds for the date-time spelled by
// the first eight bytes, wrapped into the calendar's range.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "FuzzSupport.h"
#include "game/garage/SavedTime.h"

namespace {

namespace savedtime = game::savedtime;

struct Zone {
    const char* tz;  // POSIX TZ text: no zone database needed, the same on every machine
    bool fixedOffset;
};
constexpr std::array<Zone, 5> kZones = {{{"UTC0", true},
                                         {"IST-5:30", true},
                                         {"LINT-14", true},
                                         {"SST11", true},
                                         {"EST5EDT,M3.2.0,M11.1.0", false}}};

void UseZone(const Zone& zone) {
    setenv("TZ", zone.tz, 1);
    tzset();
}

void CheckDateTime(std::int64_t ticks, bool fixedOffset) {
    if (ticks < 0 || ticks > savedtime::kMaxTicks) fuzzsupport::Fail("a stamp decodes outside years 1 to 9999");
    if (savedtime::TicksOf(savedtime::DateTimeOf(ticks)) != ticks) {
        fuzzsupport::Fail("a date-time does not give its ticks back: " + std::to_string(ticks));
    }
    const std::string stamp = savedtime::Encode(ticks);
    if (stamp.empty() || stamp.front() != '-') fuzzsupport::Fail("a stamp without the local mark: " + stamp);
    std::optional<std::int64_t> again = savedtime::Decode(stamp);
    if (!again) fuzzsupport::Fail("the stamp of " + std::to_string(ticks) + " does not decode: " + stamp);
    if (fixedOffset && *again != ticks) {
        fuzzsupport::Fail("the stamp of " + std::to_string(ticks) + " decodes to " + std::to_string(*again));
    }
    if (!std::isfinite(savedtime::HoursBetween(*again, ticks))) fuzzsupport::Fail("hours between two stamps not finite");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Zone& zone = kZones[data[0] % kZones.size()];
    UseZone(zone);
    const std::string_view text = fuzzsupport::Text(data + 1, size - 1);
    if (std::optional<std::int64_t> ticks = savedtime::Decode(text)) CheckDateTime(*ticks, zone.fixedOffset);
    if (text.size() >= sizeof(std::uint64_t)) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, text.data(), sizeof raw);
        CheckDateTime(static_cast<std::int64_t>(raw % static_cast<std::uint64_t>(savedtime::kMaxTicks + 1)), zone.fixedOffset);
    }
    return 0;
}
