#include "game/objects/ParticlesOnOff.h"

#include "game/level/LevelSupport.h"

namespace game {
namespace {

// km/h, the vehicle package's speed unit.
constexpr float kMovingSpeed = 0.5f;

}  // namespace

void ParticlesOnOff::Describe(engine::TypeBuilder<ParticlesOnOff>& t) { t.field("p", &ParticlesOnOff::p); }

void ParticlesOnOff::Start() { p = &gameObject().Child("Particles"); }

void ParticlesOnOff::Update() { p->SetActive(level::VehicleSpeed(gameObject()) > kMovingSpeed); }

}  // namespace game
