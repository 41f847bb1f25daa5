#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Shows a loading panel whenever its own object is shown.
class SetLoadingOn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> loadingPanal;

    static void Describe(engine::TypeBuilder<SetLoadingOn>& t);

    void OnEnable() override;
};

}  // namespace game
