/*
 * Reads the Euler angles once at Start and writes them back whole each frame, so rotation changes
 * made elsewhere are overwritten.
 */
#include "game/objects/Rotate.h"

#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kDegreesPerSecond = 100.0f;

}  // namespace

void Rotate::Describe(engine::TypeBuilder<Rotate>& t) { t.field("angle", &Rotate::angle); }

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().SetEulerAngles(angle);
}

}  // namespace game
