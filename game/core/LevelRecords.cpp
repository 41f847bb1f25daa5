/*
 * Keeps the best stars and time of each level in the preferences and works out which bonus levels
 * they open. Keep stores a result, and UpdateBonusLevels turns the star total into a stored count
 * of open bonus levels. IsOpen reads that count, not the total, so new stars open a bonus level
 * only after UpdateBonusLevels has run.
 */
#include "game/core/LevelRecords.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"

namespace game::records {
namespace {

constexpr const char* kFilledStar = "\u2605";
constexpr const char* kEmptyStar = "\u2606";

bool IsLevel(int level) { return level >= 1 && level <= kLevelCount; }

int BonusIndex(int level) { return level - kFirstBonusLevel; }

bool IsBonusLevel(int level) {
    return BonusIndex(level) >= 0 && BonusIndex(level) < static_cast<int>(kBonusStars.size());
}

}  // namespace

int BestStars(int level) { return IsLevel(level) ? engine::Prefs::GetInt(ComposedKey(keys::kStars, level)) : 0; }

int BestTime(int level) { return IsLevel(level) ? engine::Prefs::GetInt(ComposedKey(keys::kBestTime, level)) : 0; }

// Stars and time are judged apart, so the stored pair may come from two runs: 3 stars in 60 s,
// then 1 star in 40 s, leaves 3 stars and 40 s.
bool Keep(int level, int stars, int secondsTaken) {
    if (!IsLevel(level) || stars < 1 || stars > kMaxStars || secondsTaken < 0) return false;
    bool changed = false;
    if (stars > BestStars(level)) {
        engine::Prefs::SetInt(ComposedKey(keys::kStars, level), stars);
        changed = true;
    }
    // A stored 0 is "never won", not a time to beat.
    const int best = BestTime(level);
    if (best <= 0 || secondsTaken < best) {
        engine::Prefs::SetInt(ComposedKey(keys::kBestTime, level), secondsTaken);
        changed = true;
    }
    return changed;
}

int TotalStars() {
    int total = 0;
    // A hand-edited store may hold anything; only a result's range counts.
    for (int level = 1; level <= kLevelCount; ++level) total += std::clamp(BestStars(level), 0, kMaxStars);
    return total;
}

int BonusLevelsFor(int totalStars) {
    int open = 0;
    // IsOpen reads this count as "the first so many", which fits only while kBonusStars ascends.
    for (int needed : kBonusStars) open += totalStars >= needed ? 1 : 0;
    return open;
}

int UpdateBonusLevels() {
    const int stored = engine::Prefs::GetInt(keys::kBonusLevels);
    const int earned = BonusLevelsFor(TotalStars());
    // The stored count only rises here, so an opened bonus level stays open if the total drops.
    if (earned > stored) {
        engine::Prefs::SetInt(keys::kBonusLevels, earned);
        return earned;
    }
    return stored;
}

bool IsOpen(int level) {
    if (level < 1) return false;
    if (level <= engine::Prefs::GetInt(keys::kLevelLock)) return true;
    return IsBonusLevel(level) && BonusIndex(level) < engine::Prefs::GetInt(keys::kBonusLevels);
}

int StarsNeeded(int level) {
    if (!IsBonusLevel(level) || IsOpen(level)) return 0;
    // The floor of 0 covers a total that already suffices while the stored count lags behind.
    return std::max(0, kBonusStars[static_cast<std::size_t>(BonusIndex(level))] - TotalStars());
}

std::string StarText(int stars) {
    std::string text;
    for (int i = 0; i < kMaxStars; ++i) text += i < stars ? kFilledStar : kEmptyStar;
    return text;
}

std::string ButtonLine(int level) {
    if (const int needed = StarsNeeded(level); needed > 0) return std::to_string(needed) + " " + kFilledStar + " to open";
    const int stars = BestStars(level);
    if (stars < 1) return "";
    return StarText(std::min(stars, kMaxStars)) + "  " + std::to_string(BestTime(level)) + " s";
}

}  // namespace game::records
