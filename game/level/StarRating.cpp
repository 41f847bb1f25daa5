/*
 * Turns the time left and the contacts into a win's result: ContactTally counts the bumps, and
 * Rate combines StarsFor and SecondsTaken.
 */
#include "game/level/StarRating.h"

#include <algorithm>
#include <cmath>

namespace game::rating {

// With 50 of 100 seconds left the share is 0.5, which gives 3 stars; one contact leaves 2, three
// leave 1.
int StarsFor(float timeLeft, float timeLimit, int contacts) {
    const float share = timeLimit > 0 ? timeLeft / timeLimit : 0.0f;
    int stars = share >= kThreeStarTimeShare ? 3 : share >= kTwoStarTimeShare ? 2 : 1;
    if (contacts >= kContactsForTwoStarsLess) {
        stars -= 2;
    } else if (contacts >= kContactsForOneStarLess) {
        stars -= 1;
    }
    return std::max(stars, 1);
}

int SecondsTaken(float timeLeft, float timeLimit) {
    const float taken = timeLimit - std::max(timeLeft, 0.0f);
    // A hair of float noise above a whole second is no extra second.
    return std::max(0, static_cast<int>(std::ceil(taken - 1e-3f)));
}

LevelResult Rate(int level, float timeLeft, float timeLimit, int contacts) {
    return {level, StarsFor(timeLeft, timeLimit, contacts), SecondsTaken(timeLeft, timeLimit), contacts};
}

bool ContactTally::Note(engine::ObjectId other, const engine::Vec3& normal, double now) {
    if (normal.y > kGroundNormalY) return false;
    const auto last = lastTouch_.find(other);
    const bool repeat = last != lastTouch_.end() && now - last->second < kRepeatSeconds;
    // Repeats refresh the time too, so touches at 0, 0.8 and 1.6 s count once: each gap is under a
    // second.
    lastTouch_[other] = now;
    if (repeat) return false;
    ++count_;
    return true;
}

}  // namespace game::rating
