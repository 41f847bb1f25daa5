/*
 * Joins a prefix and a number into one preference key.
 */
#include "game/core/Keys.h"

namespace game {

std::string ComposedKey(std::string_view prefix, int carNumber) {
    std::string key(prefix);
    key += std::to_string(carNumber);
    return key;
}

}  // namespace game
