#pragma once

namespace engine::glsl {

// Shader bodies in the GLSL ES 3.00 subset; the version line ("#version 330 core" or
// "#version 300 es" with precision) is put in front when they are compiled.

// The model and normal matrices come per instance, so many copies of a mesh draw at once;
// merged static geometry is already in world space and leaves them at identity.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uMainST;
uniform vec4 uDetailST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vDetailUv;
out vec4 vLightClip;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vDetailUv = aUv * uDetailST.xy + uDetailST.zw;
    vLightClip = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vDetailUv;
in vec4 vLightClip;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform sampler2D uDetailTex;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform int uLit;
uniform int uDetail;
uniform int uShadows;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;

float Shadow(vec3 normal) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(normal, uSunDirection), 0.0));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2) {
        for (int y = -1; y <= 1; y += 2) {
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel * 0.75, p.z - bias));
        }
    }
    return lit * 0.25;
}

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    if (uDetail != 0) albedo.rgb *= texture(uDetailTex, vDetailUv).rgb * 2.0;
    vec3 color = albedo.rgb;
    if (uLit != 0) {
        vec3 normal = normalize(vNormal);
        if (!gl_FrontFacing) normal = -normal;
        float diffuse = max(dot(normal, uSunDirection), 0.0);
        vec3 light = uAmbient + uSunColor * diffuse * Shadow(normal);
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i].xyz - vWorld;
            float distance = length(toLight);
            float falloff = clamp(1.0 - distance / uPointPosition[i].w, 0.0, 1.0);
            light += uPointColor[i] * max(dot(normal, toLight / max(distance, 0.0001)), 0.0) * falloff * falloff;
        }
        color *= light;
    }
    if (uFog.z > 0.5) {
        float distance = length(vWorld - uCameraPosition);
        float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(color, albedo.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: a triangle over the whole screen; each pixel looks up its view ray.
inline constexpr const char* kSkyVertex = R"(
out vec2 vClip;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProj;
uniform vec3 uSkyTint;
uniform vec3 uGroundColor;
uniform vec3 uHorizonColor;
uniform float uExposure;
uniform float uRotation;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uTextured;
uniform sampler2D uSkyTex;
out vec4 fragColor;
void main() {
    vec4 farPoint = uInverseViewProj * vec4(vClip, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(vClip, -1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float angle = radians(uRotation);
    vec3 turned = vec3(cos(angle) * ray.x - sin(angle) * ray.z, ray.y, sin(angle) * ray.x + cos(angle) * ray.z);
    vec3 color;
    if (uTextured != 0) {
        float u = atan(turned.x, turned.z) / 6.2831853 + 0.5;
        float v = asin(clamp(turned.y, -1.0, 1.0)) / 3.1415927 + 0.5;
        color = texture(uSkyTex, vec2(u, 1.0 - v)).rgb;
    } else {
        float up = turned.y;
        color = up >= 0.0 ? mix(uHorizonColor, uSkyTint, pow(clamp(up, 0.0, 1.0), 0.6))
                          : mix(uHorizonColor, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
        float sun = max(dot(ray, uSunDirection), 0.0);
        color += uSunColor * (pow(sun, 800.0) * 4.0 + pow(sun, 12.0) * 0.15);
    }
    fragColor = vec4(color * uExposure, 1.0);
}
)";

// Coloured, textured triangles: the UI, the overlay, world sprites and particles.
inline constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uRound;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (uRound != 0) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= clamp(1.0 - r, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Copies a frame to the window.
inline constexpr const char* kBlitVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

}  // namespace engine::glsl
