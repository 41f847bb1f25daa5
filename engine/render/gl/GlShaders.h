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

// Lighting is done in linear light: authored colours, textures and vertex colours are sRGB and
// are decoded first; the result is encoded back to sRGB for the 8-bit frame. Ambient light
// comes from a hemisphere (sky colour from above, ground colour from below) and the fog takes
// the sky's horizon colour, so distant ground melts into the sky.
//
// A software rasteriser runs every branch and at least one turn of every loop for each pixel,
// whatever the uniforms say, so what a look or a frame does not need is left out of the build
// instead: UNTEXTURED builds read no pictures (most looks have none), and SUN_ONLY builds skip
// the point and spot lights (for frames with none in view).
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
uniform vec4 uShadowWindow;
uniform vec4 uColor;
uniform int uLit;
uniform int uDetail;
uniform int uShadows;
uniform float uTime;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
// x: where the fog starts; y: 1 / its depth, 0 without fog.
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform int uPointCount;
// xyz: where the light is; w: 1 / its range.
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
// xyz: a spot light's axis; w: the cosine of its outer half angle (-2 for a point light).
uniform vec4 uPointDirection[4];
// 1 / the width of a spot light's soft edge in cosines (1 for a point light: no edge).
uniform float uPointConeScale[4];
out vec4 fragColor;

// A gamma of 2 (square and square root) instead of the exact sRGB curve: close enough for the
// frame, and a software rasteriser pays far less for it than for pow() on every pixel.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// Percentage-closer filtering: each tap is a hardware-filtered 2x2 comparison, so a kernel
// of SHADOW_TAPS taps SHADOW_SPREAD texels out blurs the edge over a few texels. Only the SHADOWS variant
// samples the map: a software rasteriser runs both sides of a branch, so code that is
// switched off by a uniform still costs it every pixel.
float Shadow(vec3 normal) {
#ifndef SHADOWS
    return 1.0;
#else
    if (uShadows == 0) return 1.0;
    // The map holds more than this view's window (uShadowWindow: min and max corners); outside
    // the window there is no shadow, as if the map were the window alone.
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= uShadowWindow.x || p.x >= uShadowWindow.z || p.y <= uShadowWindow.y || p.y >= uShadowWindow.w ||
        p.z >= 1.0) {
        return 1.0;
    }
    float bias = 0.0012 + 0.0025 * (1.0 - max(dot(normal, uSunDirection), 0.0));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - bias;
    const vec2 taps[SHADOW_TAPS] = vec2[SHADOW_TAPS](SHADOW_KERNEL);
    float lit = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i) lit += texture(uShadowMap, vec3(p.xy + taps[i] * texel * SHADOW_SPREAD, z));
    return lit / float(SHADOW_TAPS);
#endif
}

vec3 PointLights(vec3 normal) {
    vec3 light = vec3(0.0);
#ifndef SUN_ONLY
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float distance2 = dot(toLight, toLight);
        float inverseDistance = inversesqrt(max(distance2, 1e-8));
        vec3 l = toLight * inverseDistance;
        float falloff = clamp(1.0 - distance2 * inverseDistance * uPointPosition[i].w, 0.0, 1.0);
        // Spot lights fade out from the inner to the outer cone; a point light's cone is 1
        // everywhere (its cosine bound of -2 and scale of 1 leave the edge behind every ray).
        float edge = clamp((dot(-l, uPointDirection[i].xyz) - uPointDirection[i].w) * uPointConeScale[i], 0.0, 1.0);
        float cone = edge * edge * (3.0 - 2.0 * edge);
        light += uPointColor[i] * max(dot(normal, l), 0.0) * falloff * falloff * cone;
    }
#endif
    return light;
}

// Moving ripples: two sets of waves crossing, as a bent normal.
vec3 WaterNormal() {
    vec2 p = vWorld.xz;
    float t = uTime;
    vec2 d = vec2(cos(p.x * 0.21 + t * 1.3) + cos(p.x * 0.53 - p.y * 0.31 + t * 1.9) * 0.5,
                  cos(p.y * 0.17 + t * 1.1) + cos(p.y * 0.47 + p.x * 0.29 - t * 1.7) * 0.5);
    return normalize(vec3(d.x * 0.09, 1.0, d.y * 0.09));
}

void main() {
#ifdef UNTEXTURED
    vec4 albedo = uColor * vColor;
#else
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    if (uDetail != 0) albedo.rgb *= texture(uDetailTex, vDetailUv).rgb * 2.0;
#endif
    vec3 color = ToLinear(albedo.rgb) * 1.15;
    float alpha = albedo.a;
    vec3 toEye = uCameraPosition - vWorld;
    float eyeDistance = length(toEye);
    vec3 view = toEye / max(eyeDistance, 0.0001);
#ifdef WATER
    {
        // Shallow water near the shore is lighter, greener and clearer; deep water darker. How
        // shallow it is comes from the surface mesh's vertex alpha (1 at the waterline, 0 where
        // it is deep); distance adds a little depth, so the open sea darkens towards the horizon.
        vec3 normal = WaterNormal();
        float facing = 1.0 - max(dot(normal, view), 0.0);
        float facing2 = facing * facing;
        float fresnel = 0.02 + 0.98 * facing2 * facing2 * facing;
        float depth = clamp((1.0 - vColor.a) * 0.8 + clamp(eyeDistance / 300.0, 0.0, 1.0) * 0.2, 0.0, 1.0);
        vec3 deep = color * vec3(0.3, 0.45, 0.7);
        vec3 shallow = mix(color, vec3(0.3, 0.75, 0.7), 0.55);
        vec3 water = mix(shallow, deep, depth);
        vec3 lit = water * (uAmbient * 1.2 + uSunColor * max(uSunDirection.y, 0.0) * 0.7);
        vec3 reflected = reflect(-view, normal);
        float glint = pow(max(dot(reflected, uSunDirection), 0.0), 160.0);
        color = mix(lit, uFogColor, fresnel * 0.8) + uSunColor * glint * 1.5;
        alpha = mix(0.55, 0.95, max(fresnel, depth));
    }
#else
    if (uLit != 0) {
        vec3 normal = normalize(vNormal);
        if (!gl_FrontFacing) normal = -normal;
        float diffuse = max(dot(normal, uSunDirection), 0.0);
        vec3 ambient = mix(uGroundAmbient, uAmbient, normal.y * 0.5 + 0.5);
        // Faces turned away from the sun need no shadow lookup.
        vec3 light = ambient + PointLights(normal);
        if (diffuse > 0.0) light += uSunColor * diffuse * Shadow(normal);
        color *= light;
    }
#endif
    float fog = clamp((eyeDistance - uFog.x) * uFog.y, 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(ToSrgb(color), alpha);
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

// The sky: a triangle over the whole screen on the far plane. The view ray of a point of the
// screen is the line from its near-plane point to its far-plane point; for a perspective or
// orthographic lens both move linearly across the screen, so the corners' rays interpolate to
// every pixel's and the pixel only normalises its own.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The TEXTURED build reads a panorama turned by the rotation; the other draws the gradient and
// the sun. A software rasteriser runs every branch of a shader, so the panorama's arc functions
// and lookup live only in the build that uses them.
inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTint;
uniform vec3 uGroundColor;
uniform vec3 uHorizonColor;
uniform float uExposure;
uniform float uRotation;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform sampler2D uSkyTex;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vRay);
    vec3 color;
#ifdef TEXTURED
    float angle = radians(uRotation);
    vec3 turned = vec3(cos(angle) * ray.x - sin(angle) * ray.z, ray.y, sin(angle) * ray.x + cos(angle) * ray.z);
    float u = atan(turned.x, turned.z) / 6.2831853 + 0.5;
    float v = asin(clamp(turned.y, -1.0, 1.0)) / 3.1415927 + 0.5;
    color = texture(uSkyTex, vec2(u, 1.0 - v)).rgb;
#else
    // Turning the sky about the vertical leaves each ray's height as it is.
    float up = ray.y;
    color = up >= 0.0 ? mix(uHorizonColor, uSkyTint, pow(clamp(up, 0.0, 1.0), 0.6))
                      : mix(uHorizonColor, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
    // The sun: a bright disc, a glow round it and a warm haze along the horizon under it.
    float sun = max(dot(ray, uSunDirection), 0.0);
    // Powers by squaring: sun^4, ^8 and ^64 are cheaper than pow() per pixel.
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s64 = s8 * s8 * s8 * s8 * s8 * s8 * s8 * s8;
    float disc = smoothstep(0.9994, 0.9997, sun);
    float haze = s4 * (1.0 - clamp(abs(up) * 2.5, 0.0, 1.0));
    color += uSunColor * (disc * 3.0 + s64 * 0.45 + s8 * 0.2 + haze * 0.12);
#endif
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

// Round dots (particles without a picture) draw with a picture of a round dot, so no pixel
// of the interface pays for the circle.
inline constexpr const char* kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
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

// Fast approximate anti-aliasing over the world's picture, before the interface is drawn: finds
// edges by the contrast of luma with the four diagonal neighbours and blends along them. When
// the picture is as large as the frame (SAME_SIZE), the five contrast taps sit on texel centres
// and read their texels straight, without the filtering a software rasteriser pays four reads
// for; only the blend along the edge needs filtered reads, two of them.
inline constexpr const char* kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#ifdef SAME_SIZE
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uTex, 0) - 1;
    vec3 m = texelFetch(uTex, at, 0).rgb;
    vec3 nw = texelFetch(uTex, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 ne = texelFetch(uTex, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 sw = texelFetch(uTex, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 se = texelFetch(uTex, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb;
#else
    vec3 m = texture(uTex, vUv).rgb;
    vec3 nw = texture(uTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uTex, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uTex, vUv + vec2(1.0, 1.0) * uTexel).rgb;
#endif
    float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 0.0078125);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    // Two filtered reads a sixth of the way out either side along the edge. The two more at half
    // way that full FXAA adds for long, shallow edges cost a software rasteriser more (it pays
    // for both sides of the branch above on every pixel) than the little they smooth.
    fragColor = vec4(0.5 * (texture(uTex, vUv - dir * (1.0 / 6.0)).rgb + texture(uTex, vUv + dir * (1.0 / 6.0)).rgb), 1.0);
}
)";

}  // namespace engine::glsl
