#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The privacy panel's trigger: the banner and the icon ad give way while the panel is open
// and come back (the icon cycle from its beginning) when it closes.
class PrivacyPolicyAd : public engine::Behaviour {
public:
    int sceneIndex = 0;  // authored placement

    static void Describe(engine::TypeBuilder<PrivacyPolicyAd>& t);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
