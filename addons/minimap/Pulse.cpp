/*
 * Runs a phase from 0 to 1 over `period` seconds and derives scale and alpha from it. Awake keeps
 * the starting scale and colour, and Update works from those, so the changes never pile up from
 * frame to frame.
 */
#include "addons/minimap/Pulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace minimap {

void Pulse::Describe(engine::TypeBuilder<Pulse>& t) {
    t.field("period", &Pulse::period).field("grow", &Pulse::grow).field("glow", &Pulse::glow);
}

void Pulse::Awake() {
    baseScale_ = transform().localScale();
    if (auto* renderer = gameObject().GetComponent<engine::Renderer>();
        renderer && !renderer->sharedMaterials().empty()) {
        baseColor_ = renderer->sharedMaterial()->color();
        hasColor_ = true;
    }
}

void Pulse::Update() {
    // Guards the division below; the marker keeps its last look.
    if (period <= 0) return;
    phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / period, 1.0);
    const float breath = 0.5f - 0.5f * static_cast<float>(std::cos(phase_ * 2 * std::numbers::pi));  // 0..1..0
    transform().SetLocalScale(baseScale_ * (1.0f + grow * breath));
    if (!hasColor_) return;
    engine::Color color = baseColor_;
    // With glow 0.45, alpha runs from 0.55 of its starting value up to all of it.
    color.a = baseColor_.a * (1.0f - glow * (1.0f - breath));
    if (auto* renderer = gameObject().GetComponent<engine::Renderer>()) renderer->material()->SetColor(color);
}

}  // namespace minimap
