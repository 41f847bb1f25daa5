#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The contact rules of a vehicle the player steers: drowning in "Water", crashing into a
// "TrafficCar" or "Public" body, showing the parking bar while it stays in a "Finish" zone,
// and, for the helicopter only, landing in a "Finish" zone.
class CollisionScript : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CollisionScript>& t);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void CallLevelComplete();
};

}  // namespace game
