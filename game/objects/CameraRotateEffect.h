#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The fly-around camera of a finished level: circles its target sideways while backing away
// for the first 4.2 s, always facing the target.
class CameraRotateEffect : public engine::Behaviour {
public:
    float speed = 0;
    engine::Ref<engine::GameObject> target;
    bool stop = false;

    static void Describe(engine::TypeBuilder<CameraRotateEffect>& t);

    void Start() override;
    void Update() override;

private:
    void StopIt();
};

}  // namespace game
