#pragma once

#include "addons/minigames/PointerLanding.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// One of the double wheel's two pointers. Each stores the tag it lands on; the deciding one
// has the economy compare both tags one second later.
class PrioritiesWheel : public minigames::PointerLanding {
public:
    static constexpr float kCompareDelay = 1.0f;

    bool string1 = false;  // authored: this pointer decides

    static void Describe(engine::TypeBuilder<PrioritiesWheel>& t);

    void OnTriggerEnter2D(minigames::Collider2D& other) override;
};

}  // namespace game
