#pragma once

#include "engine/core/Math.h"

namespace engine {

class Material;
class RenderSettings;

// What the sky lends the lit world in one frame: the hemisphere ambient light (the sky's
// colour from above, the ground's from below), the fog colour and the sky's own colours.
// Colours named "linear" are for lighting maths; the rest are as authored (sRGB).
//
// The fog takes the sky's horizon when the camera draws the sky, so far ground fades into
// it; the ambient light follows the sky's exposure, so a lightning flash (an exposure above 1)
// lights the whole world for a moment and not just the sky.
struct SkyLighting {
    Vec3 skyTint{0.32f, 0.52f, 0.86f};
    Vec3 horizon{0.78f, 0.84f, 0.9f};
    Vec3 ground{0.37f, 0.35f, 0.34f};
    float exposure = 1;
    float rotation = 0;
    Vec3 ambientLinear{0, 0, 0};
    Vec3 groundAmbientLinear{0, 0, 0};
    bool fog = false;
    float fogStart = 0, fogEnd = 1;
    Vec3 fogLinear{0, 0, 0};

    // `sky` is the scene's sky material (or nullptr); `skyDrawn`: the camera draws it behind the world.
    static SkyLighting From(const RenderSettings* settings, const Material* sky, bool skyDrawn);
};

// Decodes an authored (sRGB) colour to linear light as the lit shader does: a gamma of 2,
// channel by channel, clamped to 0..1.
Vec3 SrgbToLinear(Vec3 c);

}  // namespace engine
