#pragma once

#include <cstddef>
#include <map>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game::rating {

// What a won level earned, as the result panel shows it and the best records keep it.
struct LevelResult {
    int level = 0;
    int stars = 0;         // 1 to 3
    int secondsTaken = 0;  // whole seconds of the time limit used, rounded up
    int contacts = 0;      // bumps on the way that did not end the level
};

// The star rules, all in one place. The time left, as a share of the level's limit, gives up
// to three stars; contacts then take stars away; a win always keeps at least one.
inline constexpr float kThreeStarTimeShare = 0.40f;  // at least this share left: 3 stars
inline constexpr float kTwoStarTimeShare = 0.15f;    // at least this share left: 2 stars
inline constexpr int kContactsForOneStarLess = 1;    // this many contacts cost one star
inline constexpr int kContactsForTwoStarsLess = 3;   // this many cost two

// Stars for a win with `timeLeft` of `timeLimit` seconds remaining after `contacts` contacts.
int StarsFor(float timeLeft, float timeLimit, int contacts);
// Whole seconds taken of the limit, rounded up and never negative.
int SecondsTaken(float timeLeft, float timeLimit);
LevelResult Rate(int level, float timeLeft, float timeLimit, int contacts);

// Counts the contacts of the player's vehicle with scenery and traffic. The ground under the
// vehicle is no contact: a touch whose normal points mostly upwards is the vehicle standing or
// landing. Scraping along a wall touches and lets go many times a second, so the same object
// again within kRepeatSeconds is the same contact.
class ContactTally {
public:
    static constexpr float kGroundNormalY = 0.7f;
    static constexpr double kRepeatSeconds = 1.0;

    // Notes a touch of `other` at game time `now`, with `normal` pointing towards the vehicle.
    // Returns true when it counts as a new contact.
    bool Note(engine::ObjectId other, const engine::Vec3& normal, double now);
    int count() const { return count_; }

private:
    struct IdLess {
        bool operator()(const engine::ObjectId& a, const engine::ObjectId& b) const {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }
    };
    std::map<engine::ObjectId, double, IdLess> lastTouch_;
    int count_ = 0;
};

}  // namespace game::rating
