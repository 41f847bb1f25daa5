/*
 * Runs a one-bit latch over the pointer's contacts: a fixed step without contact sets armed_, and
 * the next step with one clears it and reports the nearest sector.
 */
#include "addons/minigames/PointerLanding.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace minigames {

PointerLanding::~PointerLanding() = default;

void PointerLanding::Describe(engine::TypeBuilder<PointerLanding>& t) { t.readonly("armed", &PointerLanding::armed); }

Collider2D* PointerLanding::TouchedSector(const Collider2D& own) const {
    const Shape2D ownShape = own.WorldShape();
    Collider2D* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (Collider2D* candidate : engine::FindObjectsOfType<Collider2D>()) {
        // Skipping objects that carry a PointerLanding keeps several pointers from reporting one
        // another.
        if (candidate == &own || candidate->gameObject().GetComponent<PointerLanding>() != nullptr) continue;
        if (!own.Touches(*candidate)) continue;
        engine::Vec2 gap = candidate->WorldShape().centre - ownShape.centre;
        float distance = glm::dot(gap, gap);
        // Squared distances rank the same as real ones, and the strict comparison keeps the first
        // candidate on a tie.
        if (distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void PointerLanding::FixedUpdate() {
    Collider2D* own = gameObject().GetComponent<Collider2D>();
    // A disabled collider touches nothing, so going on would arm the pointer without it having
    // left its sector.
    if (own == nullptr || !own->isActiveAndEnabled()) return;
    Collider2D* sector = TouchedSector(*own);
    if (sector == nullptr) {
        armed_ = true;
        return;
    }
    if (!armed_) return;
    // Cleared before the call, so the handler already sees armed() as false.
    armed_ = false;
    OnTriggerEnter2D(*sector);
}

}  // namespace minigames
