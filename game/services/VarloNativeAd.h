#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// A placeholder whose screen rectangle the SDK fills with a native ad while it is enabled.
class VarloNativeAd : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<VarloNativeAd>& t);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
