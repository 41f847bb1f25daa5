#pragma once

#include "addons/minigames/Collider2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace minigames {

// Base of a prize wheel's pointer: the object carries a Collider2D and stays still while the
// wheel turns under it. Each fixed step it looks for sector colliders it overlaps. Sectors
// are switched off while a wheel spins, so the pointer reports only its first contact after
// they come back on: once it has touched nothing, the next contact is handed to
// OnTriggerEnter2D, and nothing more until it has touched nothing again. A pointer resting on
// a sector when the scene starts therefore reports nothing until the first spin.
class PointerLanding : public engine::Behaviour {
public:
    ~PointerLanding() override = 0;
    static void Describe(engine::TypeBuilder<PointerLanding>& t);

    void FixedUpdate() override;
    // Receives the sector collider the pointer has landed on.
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;

    // True when the next contact will be reported.
    bool armed() const { return armed_; }

private:
    // Returns the overlapping sector nearest to the pointer, or nullptr.
    Collider2D* TouchedSector(const Collider2D& own) const;

    bool armed_ = false;
};

}  // namespace minigames
