#pragma once

#include <optional>

#include "addons/minimap/GuideArrow.h"
#include "addons/minimap/MiniMap.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Guides the player to the running level's goal: the parking bay in a parking level (which
// way to face too: the bay's own heading as the level table places it), the lifter point the
// lifter must reach in a lifter level. A chevron above the player's vehicle points the way
// while the goal is out of view, the goal glows and pulses, an arrow on the bay shows the
// heading, and the minimap marks the goal. All of it is off with the Guidance setting at 0,
// before the briefing is closed and once the level is decided.
class BayGuidance : public engine::Behaviour {
public:
    engine::Ref<minimap::GuideArrow> chevron;  // authored
    engine::Ref<engine::GameObject> glow;      // authored: the pulsing marker put on the goal
    engine::Ref<engine::GameObject> facing;    // authored: the heading arrow put on a bay
    engine::Ref<minimap::MiniMap> map;         // authored

    static void Describe(engine::TypeBuilder<BayGuidance>& t);

    // Where the goal is and, for a bay, the heading the vehicle parks in (degrees about y).
    struct Goal {
        engine::Vec3 position;
        std::optional<float> yaw;
    };
    // The running level's goal, or none (no running level, nothing to reach).
    static std::optional<Goal> CurrentGoal();

    bool showing() const { return showing_; }
    void Update() override;

private:
    void Show(const Goal& goal);
    void Hide();

    bool showing_ = false;
};

}  // namespace game
