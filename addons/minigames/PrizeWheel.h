#pragma once

#include <vector>

#include "addons/minigames/Collider2D.h"
#include "addons/minigames/TurnController.h"
#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

// A prize wheel: one or more discs that turn about their z axis under a fixed pointer above
// their centre. Each disc has `sectorCount` equal sectors; sector k is centred k sectors
// anticlockwise from the disc's +y axis. A spin picks a sector per disc (or the forced one),
// turns each disc clockwise by `fullTurns` whole turns plus what brings that sector under the
// pointer, and slows down to rest over `spinDuration` seconds. The result is not read here:
// the sectors carry colliders tagged with their prize and the pointer reports what it lands on.
class PrizeWheel : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::GameObject>> wheels;       // authored: the discs
    int sectorCount = 8;                                          // authored
    engine::Array<engine::Ref<Collider2D>> sectorColliders;       // authored
    engine::Ref<engine::GameObject> notEnoughTriesPanel;          // authored
    engine::Ref<TurnController> turnController;                   // authored, may be empty
    float spinDuration = 2.2f;                                    // seconds of scaled time
    int fullTurns = 4;
    engine::Array<int> forcedSectors;  // sector per disc for the next spin; empty or -1: random

    // How long after a plain spin (no hooks) the sectors come back on.
    static constexpr float kSettleSeconds = 0.2f;

    static void Describe(engine::TypeBuilder<PrizeWheel>& t);

    void Awake() override;
    void Update() override;

    // The spin control. Ignored while the wheel is busy. A wheel with a turn controller asks
    // it for a turn; one without goes through the scene's hooks (or the plain rule).
    void Spin();
    // Plays a turn: through the turn controller when there is one, else spins at once.
    void PlayTurn();
    // Starts the spin animation.
    void StartSpin();
    // Forgets the forced sectors, so the next spin picks at random.
    void ClearForcedReward();
    // Switches every sector collider off or on.
    void DisableSectors();
    void EnableSectors();
    // Shows the wheel's not-enough-tries panel.
    void ShowNotEnoughTries();

    // True while a disc turns.
    bool IsSpinning() const { return spinning_; }
    // True while spinning or while the sectors wait to come back on after a turn.
    bool IsBusy() const;
    // Returns the current angle of a disc in degrees (the value it was last turned to).
    float DiscAngle(int disc) const;
    // Puts a disc at rest with `sector` under the pointer.
    void RestOnSector(int disc, int sector);
    // Returns the sector under the pointer for a disc at its current angle.
    int SectorUnderPointer(int disc) const;

private:
    struct DiscSpin {
        float from = 0;
        float to = 0;
    };
    float SectorDegrees() const;
    int PickSector(int disc) const;
    void SetDiscAngle(int disc, float degrees);

    std::vector<float> angles_;
    std::vector<DiscSpin> spins_;
    float elapsed_ = 0;
    bool spinning_ = false;
};

}  // namespace minigames
