/*
 * Spins the discs from a chosen result rather than finding the result from the motion. Spin picks
 * the route: through the turn controller, through the scene's hooks, or straight on with its own
 * sector timer. StartSpin then fixes a start and end angle per disc, and Update eases between them
 * until the time is up. Clockwise turns lower the angle, so a resting disc has its sector at minus
 * the sector's own angle. The list angles_ runs parallel to wheels and is what later spins start
 * from.
 */
#include "addons/minigames/PrizeWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "addons/minigames/GameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace minigames {
namespace {

// Fast at first, easing to rest (an ease-out cubic).
float Decelerate(float s) {
    // The clamp stops a long last frame from overshooting. Halfway through the time, s = 0.5 gives
    // 1 - 0.125 = 0.875 of the way.
    float rest = 1 - std::clamp(s, 0.0f, 1.0f);
    return 1 - rest * rest * rest;
}

// Wraps an angle into [0, 360).
float Wrap(float degrees) {
    // fmod keeps the sign of its argument, so -90 stays -90 and needs the extra turn to become
    // 270.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// How far from its centre a disc may come to rest, as a share of a sector.
constexpr float kRestSpread = 0.2f;

}  // namespace

void PrizeWheel::Describe(engine::TypeBuilder<PrizeWheel>& t) {
    t.field("wheels", &PrizeWheel::wheels)
        .field("sectorCount", &PrizeWheel::sectorCount)
        .field("sectorColliders", &PrizeWheel::sectorColliders)
        .field("notEnoughTriesPanel", &PrizeWheel::notEnoughTriesPanel)
        .field("turnController", &PrizeWheel::turnController)
        .field("spinDuration", &PrizeWheel::spinDuration)
        .field("fullTurns", &PrizeWheel::fullTurns)
        .field("forcedSectors", &PrizeWheel::forcedSectors)
        .readonly("spinning", &PrizeWheel::IsSpinning)
        .method("Spin", &PrizeWheel::Spin)
        .method("PlayTurn", &PrizeWheel::PlayTurn)
        .method("StartSpin", &PrizeWheel::StartSpin)
        .method("ClearForcedReward", &PrizeWheel::ClearForcedReward)
        .method("DisableSectors", &PrizeWheel::DisableSectors)
        .method("EnableSectors", &PrizeWheel::EnableSectors);
}

void PrizeWheel::Awake() {
    angles_.clear();
    for (const engine::Ref<engine::GameObject>& disc : wheels) {
        engine::GameObject* object = disc.Get();
        // An empty disc reference still takes a place, so that indexes in angles_ match those in
        // wheels.
        angles_.push_back(object ? object->transform().localEulerAngles().z : 0.0f);
    }
}

float PrizeWheel::SectorDegrees() const { return 360.0f / static_cast<float>(std::max(1, sectorCount)); }

bool PrizeWheel::IsBusy() const {
    // The pending timer counts as busy because the discs stop before the sectors return; a new
    // spin in that gap would have them switched on while it turns.
    if (spinning_ || IsInvoking("EnableSectors")) return true;
    const TurnController* controller = turnController.Get();
    // With a controller, the timer set by its plain validation runs on the controller and not on
    // the wheel.
    return controller != nullptr && controller->IsInvoking("EnableSectors");
}

void PrizeWheel::Spin() {
    if (IsBusy()) return;
    if (turnController) {
        // The controller's validation governs (and charges) the turn.
        PlayTurn();
        return;
    }
    if (GameHooks* hooks = GameHooks::Find()) {
        hooks->StartSpin(*this);
        return;
    }
    // With the sectors off the pointer touches nothing and arms itself. They return after 2.2 +
    // 0.2 = 2.4 seconds by default, when the discs are at rest, so the pointer reports the final
    // sector.
    DisableSectors();
    Invoke("EnableSectors", spinDuration + kSettleSeconds);
    PlayTurn();
}

void PrizeWheel::PlayTurn() {
    if (TurnController* controller = turnController.Get()) {
        engine::Ref<PrizeWheel> self(this);
        // The callback runs only if validation ends in StartTurn, and it looks the wheel up again
        // through the reference at that point.
        controller->RequestTurn([self] {
            if (PrizeWheel* wheel = self.Get()) wheel->StartSpin();
        });
        return;
    }
    StartSpin();
}

int PrizeWheel::PickSector(int disc) const {
    // The modulo keeps a forced value in range, so 9 on an eight-sector wheel means sector 1; a
    // negative value falls through to the random pick.
    if (disc < forcedSectors.Length() && forcedSectors[disc] >= 0) return forcedSectors[disc] % std::max(1, sectorCount);
    return engine::Random::Range(0, std::max(1, sectorCount));
}

void PrizeWheel::StartSpin() {
    if (spinning_) return;
    // The sizes differ when Awake has not run or wheels has changed since; angles are then read
    // again from the discs.
    if (angles_.size() != wheels.size()) Awake();
    const float step = SectorDegrees();
    spins_.assign(wheels.size(), {});
    for (int disc = 0; disc < wheels.Length(); ++disc) {
        const float from = angles_[static_cast<std::size_t>(disc)];
        const int sector = PickSector(disc);
        // Turning clockwise by `from + centre` (mod 360) brings the sector to the top.
        const float toTop = Wrap(from + static_cast<float>(sector) * step);
        // With 8 sectors the step is 45 degrees and the spread at most 9 either way, well within
        // the half sector of 22.5, so the disc still rests on the picked sector.
        const float spread = engine::Random::Range(-kRestSpread, kRestSpread) * step;
        // From -90 to sector 3 of 8, toTop is Wrap(-90 + 135) = 45, and four full turns end at -90
        // - 1440 - 45 = -1575 before the spread. That is the same position as -135, sector 3 at
        // the top.
        spins_[static_cast<std::size_t>(disc)] = {from, from - static_cast<float>(fullTurns) * 360.0f - toTop + spread};
    }
    elapsed_ = 0;
    spinning_ = true;
}

void PrizeWheel::Update() {
    if (!spinning_) return;
    elapsed_ += engine::Time::deltaTime();
    // A duration of zero or less finishes the spin in its first update.
    const float s = spinDuration > 0 ? elapsed_ / spinDuration : 1.0f;
    const float eased = Decelerate(s);
    for (int disc = 0; disc < wheels.Length(); ++disc) {
        // StartSpin sized spins_ to match wheels, so the number of discs must not grow during a
        // spin.
        const DiscSpin& spin = spins_[static_cast<std::size_t>(disc)];
        SetDiscAngle(disc, spin.from + (spin.to - spin.from) * eased);
    }
    if (s >= 1) {
        spinning_ = false;
        // Small angles keep the float exact across many spins.
        for (float& angle : angles_) angle = -Wrap(-angle);
    }
}

void PrizeWheel::ClearForcedReward() { forcedSectors.clear(); }

void PrizeWheel::DisableSectors() {
    for (const engine::Ref<Collider2D>& sector : sectorColliders) sector->SetEnabled(false);
}

void PrizeWheel::EnableSectors() {
    for (const engine::Ref<Collider2D>& sector : sectorColliders) sector->SetEnabled(true);
}

void PrizeWheel::ShowNotEnoughTries() { notEnoughTriesPanel->SetActive(true); }

float PrizeWheel::DiscAngle(int disc) const {
    if (disc < 0 || static_cast<std::size_t>(disc) >= angles_.size()) {
        throw engine::MissingReference("the wheel has no disc " + std::to_string(disc));
    }
    return angles_[static_cast<std::size_t>(disc)];
}

void PrizeWheel::SetDiscAngle(int disc, float degrees) {
    wheels[disc]->transform().SetLocalEulerAngles({0, 0, degrees});
    if (angles_.size() != wheels.size()) angles_.resize(wheels.size(), 0.0f);
    angles_[static_cast<std::size_t>(disc)] = degrees;
}

void PrizeWheel::RestOnSector(int disc, int sector) {
    SetDiscAngle(disc, -Wrap(static_cast<float>(sector) * SectorDegrees()));
}

int PrizeWheel::SectorUnderPointer(int disc) const {
    const float step = SectorDegrees();
    const float atTop = Wrap(-DiscAngle(disc));
    // Rounding finds the nearest sector centre. In the last half sector it gives sectorCount, as
    // 350 / 45 rounds to 8, and the modulo turns that into sector 0.
    return static_cast<int>(std::lround(atTop / step)) % std::max(1, sectorCount);
}

}  // namespace minigames
