/*
 * Guides the player to the current level's goal with an arrow, ground markers and the minimap.
 * Each frame Update asks CurrentGoal for a target and passes it to Show, or calls Hide when there
 * is none. A goal with a yaw is a parking bay and one without is a lifter point. showing_ limits
 * Hide to the frame on which guidance ends.
 */
#include "game/level/BayGuidance.h"

#include <cmath>

#include "game/core/Manager.h"
#include "game/level/LevelTable.h"
#include "game/level/PG03GamePlay.h"
#include "game/settings/Settings.h"

namespace game {

void BayGuidance::Describe(engine::TypeBuilder<BayGuidance>& t) {
    t.field("chevron", &BayGuidance::chevron)
        .field("glow", &BayGuidance::glow)
        .field("facing", &BayGuidance::facing)
        .field("map", &BayGuidance::map)
        .readonly("showing", &BayGuidance::showing);
}

std::optional<BayGuidance::Goal> BayGuidance::CurrentGoal() {
    const PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get();
    const Manager& flags = Manager::Instance();
    if (!play || !play->levelStarted || flags.levelComplete || flags.gameOver) return std::nullopt;
    const LevelEntry* entry = FindLevel(play->currentLevel);
    if (!entry) return std::nullopt;
    if (entry->lifter) {
        // Checked here rather than by the array, which would write an error line every frame.
        if (entry->lifterPoint < 0 || entry->lifterPoint >= play->lifterPoints.Length()) return std::nullopt;
        const engine::GameObject* point = play->lifterPoints[entry->lifterPoint].Get();
        if (!point || !point->activeInHierarchy()) return std::nullopt;
        return Goal{point->transform().position(), std::nullopt};
    }
    const engine::GameObject* bay = play->parkingPoint.Get();
    if (!entry->bay || !bay || !bay->activeInHierarchy()) return std::nullopt;
    const engine::Vec3 ahead = bay->transform().forward();
    // Yaw is measured from +z towards +x, hence x as the first argument: a bay facing +z gives 0
    // degrees and one facing +x gives 90.
    return Goal{bay->transform().position(), glm::degrees(std::atan2(ahead.x, ahead.z))};
}

void BayGuidance::Update() {
    // The setting is read each frame, so turning guidance off takes the markers down at the next
    // update.
    const std::optional<Goal> goal = Settings::GuidanceOn() ? CurrentGoal() : std::nullopt;
    if (goal) {
        Show(*goal);
    } else if (showing_) {
        Hide();
    }
}

void BayGuidance::Show(const Goal& goal) {
    const PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get();
    if (minimap::GuideArrow* arrow = chevron.Get()) {
        arrow->tracked = play ? play->mainPlayer : engine::Ref<engine::GameObject>();
        // The camera the player looks through: the lifter's while it is on.
        engine::GameObject* lifterView = play ? play->lifterCam.Get() : nullptr;
        arrow->viewCamera = lifterView && lifterView->activeInHierarchy() ? play->lifterCam : play->mCam;
        arrow->SetTarget(goal.position);
    }
    if (engine::GameObject* marker = glow.Get()) {
        // The glow sits 0.05 above the goal and the facing arrow 0.08, so the two do not share a
        // height.
        marker->transform().SetPosition(goal.position + engine::Vec3(0, 0.05f, 0));
        marker->transform().SetEulerAngles({0.0f, goal.yaw.value_or(0.0f), 0.0f});
        if (!marker->activeSelf()) marker->SetActive(true);
    }
    if (engine::GameObject* arrow = facing.Get()) {
        if (goal.yaw) {
            arrow->transform().SetPosition(goal.position + engine::Vec3(0, 0.08f, 0));
            arrow->transform().SetEulerAngles({0.0f, *goal.yaw, 0.0f});
        }
        // A lifter goal has no yaw, so the arrow is hidden for it. Comparing first means SetActive
        // is called only on a change.
        if (arrow->activeSelf() != goal.yaw.has_value()) arrow->SetActive(goal.yaw.has_value());
    }
    if (minimap::MiniMap* minimap = map.Get()) minimap->SetTarget(goal.position);
    showing_ = true;
}

void BayGuidance::Hide() {
    if (minimap::GuideArrow* arrow = chevron.Get()) arrow->ClearTarget();
    // Each marker is tested because any of these references may be empty.
    for (engine::GameObject* marker : {glow.Get(), facing.Get()}) {
        if (marker && marker->activeSelf()) marker->SetActive(false);
    }
    if (minimap::MiniMap* minimap = map.Get()) minimap->ClearTarget();
    showing_ = false;
}

}  // namespace game
