#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// A position on the map and a turn about the vertical axis, in degrees.
struct LevelPose {
    engine::Vec3 position;
    float yaw = 0;
};

// Who the player drives in a level.
enum class LevelPlayer {
    ChosenCar,  // the car chosen in the garage
    Truck,      // the lifter truck
    LookSlot1,  // the car kept in look slot 1 (or 2) by the earlier levels
    LookSlot2,
};

// A car model shown among the props: child `slot`'s car of a group of models.
struct LevelModel {
    static constexpr int kTruckCars = -1;  // the prop truck's own "Cars" group
    int group;  // entry of the gameplay's dummy lifter cars, or kTruckCars
    int slot;   // the look slot whose car is shown (1 or 2)
};

// Everything the staging of one level puts in place, in one row per level.
struct LevelEntry {
    int level;
    LevelPose start;                  // where the player's vehicle starts
    std::optional<LevelPose> bay;     // the parking target; none: it is hidden
    std::optional<LevelPose> truck;   // the prop truck; none: it stays where it is
    LevelPlayer player;
    bool lifter;                      // played with the lifter from the truck
    std::vector<LevelModel> models;   // car models shown on the props, in this order
    std::vector<int> shownGroups;     // dummy lifter car groups shown whole
    bool heliProp;                    // the prop helicopter stands at its pad
    int fillsLookSlot;                // look slot filled from the chosen car; 0 for none
    const char* looks;                // look component enabled on the player; nullptr for none
    int lifterPoint;                  // entry of the lifter point shown; -1 for none
    bool yardIndication;              // the yard's lifter indication collider is shown
    bool storm;                       // rain, storm light and lightning
    float timeLimit;                  // seconds
};

// The levels 1 to 10, level N at entry N - 1.
const std::array<LevelEntry, 10>& LevelTable();
// Returns level `level`'s row, or nullptr outside the table.
const LevelEntry* FindLevel(int level);
// The time limit of every level, level N at entry N - 1.
std::array<float, 10> LevelTimeLimits();

// Where and how the prop helicopter stands on the levels that show it.
inline constexpr float kPropHeliPosition[3] = {1006.12f, 39.0f, 93.0f};
inline constexpr float kPropHeliEuler[3] = {-90.0f, -41.8f, 26.75f};

}  // namespace game
