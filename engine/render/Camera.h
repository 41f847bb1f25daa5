#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

// What a camera clears before drawing (numbered as in the editor).
enum class CameraClear : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

inline constexpr std::array<EnumName<CameraClear>, 4> kCameraClearNames{{
    {CameraClear::Skybox, "Skybox"},
    {CameraClear::SolidColor, "SolidColor"},
    {CameraClear::Depth, "Depth"},
    {CameraClear::Nothing, "Nothing"},
}};

template <>
struct FieldCodec<CameraClear> {
    static Json Encode(CameraClear v) { return NamedEnumCodec<CameraClear>::Encode(v, kCameraClearNames); }
    static void Decode(CameraClear& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<CameraClear>::Decode(v, j, ctx, kCameraClearNames);
    }
};

// A view of the world from the object's position along its forward (+z) axis. The screen
// shows the enabled camera of the highest depth (the first enabled one among equals); a camera
// with `renderToTexture` is drawn only into the CameraView panels that name it (the minimap).
class Camera : public Component {
public:
    float depth = 0;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    bool renderToTexture = false;

    static void Describe(TypeBuilder<Camera>& t);
    ~Camera() override;

    // Returns the enabled screen camera of the highest depth, or nullptr when none is enabled.
    static Camera* main();

    // Returns the world-to-view matrix (view space looks down -z, as OpenGL's does).
    Mat4 ViewMatrix() const;
    // Returns the view-to-clip matrix for a width / height aspect ratio.
    Mat4 ProjectionMatrix(float aspect) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
