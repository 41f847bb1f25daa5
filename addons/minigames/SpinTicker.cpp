#include "addons/minigames/SpinTicker.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace minigames {

void SpinTicker::Describe(engine::TypeBuilder<SpinTicker>& t) {
    t.field("clip", &SpinTicker::clip)
        .field("sectors", &SpinTicker::sectors)
        .field("volume", &SpinTicker::volume)
        .readonly("ticks", &SpinTicker::ticks);
}

float SpinTicker::Angle() const {
    // Where the object's own up axis points in its parent's plane.
    const engine::Vec3 up = transform().localRotation() * engine::Vec3{0, 1, 0};
    return glm::degrees(std::atan2(-up.x, up.y));
}

long SpinTicker::Sector() const {
    const float step = 360.0f / static_cast<float>(sectors > 0 ? sectors : 1);
    return static_cast<long>(std::floor(turned_ / step));
}

void SpinTicker::Start() {
    lastAngle_ = Angle();
    turned_ = lastAngle_;
    lastSector_ = Sector();
}

void SpinTicker::LateUpdate() {
    const float angle = Angle();
    if (!std::isfinite(angle)) return;
    // The shorter way round: a wheel never turns half a turn in one frame.
    const float delta = std::fmod(angle - lastAngle_ + 540.0f, 360.0f) - 180.0f;
    lastAngle_ = angle;
    turned_ += delta;
    const long sector = Sector();
    if (sector == lastSector_) return;
    lastSector_ = sector;
    ++ticks_;
    if (engine::AudioSystem* audio = engine::AudioSystem::Current(); audio && clip) audio->PlayOneShot(clip, volume);
}

}  // namespace minigames
