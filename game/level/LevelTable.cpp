/*
 * Holds the staging data of the ten levels as constant rows and hands it out whole, by level
 * number or as time limits alone. The rows are built at program start because they hold vectors,
 * so another file's static initialiser must not read them. The pose constants stand above the
 * table since objects in one file are initialised from top to bottom.
 */
#include "game/level/LevelTable.h"

namespace game {
namespace {

using engine::Vec3;
using P = LevelPlayer;

// Levels 3 and 4 repeat 1 and 2 with the other look slot's car on show.
const LevelPose kHarbourStart{{-225.79f, 14.09f, 302.37f}, 180};
const LevelPose kHarbourBay{{-344.22f, 2.241f, -132.073f}, 0};
const LevelPose kHarbourTruck{{-344.22f, 0.65f, -132.09f}, -90};
// Less than 0.2 units from the harbour bay on the ground, so a lifter level begins where the
// harbour level before it ends.
const LevelPose kLifterStart{{-344.3f, 2.93f, -131.97f}, 90};
// Same spot as the truck below but 2.32 units higher (11.09 against 8.77); move the two together.
const LevelPose kYardStart{{432.4f, 11.09f, -91.07f}, 180};
const LevelPose kYardTruck{{432.41f, 8.77f, -91.029f}, 180};

// The values fill LevelEntry by position, so a field added or moved in the struct means changing
// both helpers and the rows written out below.
LevelEntry Harbour(int level, float limit) {
    return {level, kHarbourStart, kHarbourBay, kHarbourTruck, P::ChosenCar, false, {}, {}, false, 1, "SpecsModel1", 4,
            false, false, limit};
}

LevelEntry Lifter(int level, float limit) {
    return {level, kLifterStart, std::nullopt, kHarbourTruck, P::ChosenCar, true, {{1, 1}}, {}, false, 2, "SpecsModel2", 4,
            false, false, limit};
}

const std::array<LevelEntry, 10> kLevels = {
    Harbour(1, 360),
    Lifter(2, 200),
    Harbour(3, 360),
    Lifter(4, 200),
    LevelEntry{5, {{-348.77f, 1.82f, -131.89f}, -90}, LevelPose{{432.28f, 8.87f, -95.92f}, 0}, std::nullopt, P::Truck, false,
               {}, {}, false, 0, nullptr, -1, false, true, 540},
    LevelEntry{6, kYardStart, LevelPose{{414.0f, 8.87f, 55.0f}, 0}, kYardTruck, P::LookSlot2, false, {{1, 1}, {7, 2}},
               {0, 3, 6}, false, 0, "SpecsModel2", 7, true, false, 250},
    LevelEntry{7, kYardStart, LevelPose{{418.9f, 8.87f, 55.0f}, 0}, kYardTruck, P::LookSlot1, false, {{1, 1}}, {0, 3, 6},
               false, 0, "SpecsModel1", 1, true, false, 280},
    LevelEntry{8, {{1004.5f, 36.6f, 97.7f}, -19}, LevelPose{{941.16f, 7.89f, 159.7f}, -20},
               LevelPose{{940.0f, 9.15f, 162.9f}, -19}, P::LookSlot2, false, {{LevelModel::kTruckCars, 1}}, {}, true, 0,
               "SpecsModel2", -1, false, false, 300},
    LevelEntry{9, {{943.55f, 7.95f, 166.0f}, -20}, LevelPose{{1479.5f, 6.52f, 442.4f}, 0}, std::nullopt, P::Truck, false,
               {}, {}, true, 0, nullptr, -1, false, true, 300},
    LevelEntry{10, {{1477.18f, 8.8f, 441.32f}, 75}, LevelPose{{1412.09f, 6.37f, 341.6f}, 0},
               LevelPose{{1481.055f, 9.29f, 442.25f}, 75.8f}, P::LookSlot2, false, {{LevelModel::kTruckCars, 1}}, {}, true,
               0, "SpecsModel2", -1, false, false, 330},
};

}  // namespace

const std::array<LevelEntry, 10>& LevelTable() { return kLevels; }

const LevelEntry* FindLevel(int level) {
    // The lookup goes by position and ignores the row's own level field, so level N must stay at
    // entry N - 1; 0 and 11 give nullptr.
    if (level < 1 || level > static_cast<int>(kLevels.size())) return nullptr;
    return &kLevels[static_cast<std::size_t>(level - 1)];
}

std::array<float, 10> LevelTimeLimits() {
    std::array<float, 10> limits{};
    for (std::size_t i = 0; i < kLevels.size(); ++i) limits[i] = kLevels[i].timeLimit;
    return limits;
}

}  // namespace game
