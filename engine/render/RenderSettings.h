#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

// The scene's lighting environment, authored on one object of the scene: the sky material
// (a Skybox material with "_Exposure" and "_Rotation"), the ambient light and the distance
// fog. The most recently enabled one is the scene's.
class RenderSettings : public Component {
public:
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.45f, 0.47f, 0.52f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogStartDistance = 50;
    float fogEndDistance = 400;

    static void Describe(TypeBuilder<RenderSettings>& t);
    ~RenderSettings() override;

    // Returns the scene's settings, or nullptr when no enabled RenderSettings exists.
    static RenderSettings* Active();
    // Returns the scene's sky material, or nullptr.
    static std::shared_ptr<Material> Skybox();
    // Sets the scene's sky material; throws MissingReference when the scene has no settings.
    static void SetSkybox(std::shared_ptr<Material> material);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
