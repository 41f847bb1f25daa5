#pragma once

#include <array>
#include <string>

// The best result of every won level and the bonus levels those results open. A result is
// kept per level under "Stars<N>" (1 to 3) and "BestTime<N>" (whole seconds taken); each key
// keeps the best value it has seen: the most stars, the shortest time.
namespace game::records {

inline constexpr int kLevelCount = 10;
inline constexpr int kMaxStars = 3;
// Levels 8, 9 and 10 are the bonus levels: each opens once the player holds the stars at its
// entry, summed over the best results of every level.
inline constexpr int kFirstBonusLevel = 8;
inline constexpr std::array<int, 3> kBonusStars{12, 15, 18};

// The stored best result of a level; 0 for a level never won (or a number outside 1 to 10).
int BestStars(int level);
int BestTime(int level);

// Keeps a won level's result where it beats the stored one: more stars replace fewer, a
// shorter time a longer one, each key on its own. Returns true when a key changed. Numbers
// outside their ranges (level 1 to 10, stars 1 to 3, a negative time) store nothing.
bool Keep(int level, int stars, int secondsTaken);

// Sum of the best stars of levels 1 to 10.
int TotalStars();
// How many bonus levels a star total opens, 0 to 3.
int BonusLevelsFor(int totalStars);
// Raises "BonusLevels" to what the stars held now open; it never goes down. Returns the value.
int UpdateBonusLevels();

// True when level n may be played: n up to "LevelLock", or a bonus level "BonusLevels" opened.
bool IsOpen(int level);
// The stars still missing before a bonus level opens; 0 for an open level and any other level.
int StarsNeeded(int level);

// The stars of a result as three glyphs, filled ones first: 2 gives "★★☆".
std::string StarText(int stars);
// The line under a level button: the best stars and time of a won level ("★★☆  58 s"), the
// stars a closed bonus level still needs ("5 ★ to open"), or nothing.
std::string ButtonLine(int level);

}  // namespace game::records
