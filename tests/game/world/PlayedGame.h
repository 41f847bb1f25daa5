#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game::world_tests {

// The keys as a player who went through the garage and the first four levels leaves them: car 2
// chosen, levels up to 7 open, car 3 in look slot 1 and car 4 in slot 2, every look choice made.
inline std::vector<std::pair<std::string, int>> PlayedGameKeys() {
    std::vector<std::pair<std::string, int>> keys = {
        {"CurrentCar", 2}, {"LevelLock", 7}, {"CustomCar1", 3}, {"CustomCar2", 4}};
    for (int car = 1; car <= 5; ++car) {
        for (const char* prefix : {"CarColor", "Tyre", "TyreColor", "StickerColor"}) {
            keys.emplace_back(prefix + std::to_string(car), 1);
        }
    }
    for (int slot = 1; slot <= 2; ++slot) {
        for (const char* prefix : {"ColorModel", "TyreModel", "TyreColorModel", "StickerColorModel"}) {
            keys.emplace_back(prefix + std::to_string(slot), 1);
        }
    }
    return keys;
}

}  // namespace game::world_tests
