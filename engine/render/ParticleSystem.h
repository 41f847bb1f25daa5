#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

// Where particles are born (numbered as in the editor).
enum class ParticleShape : int { Cone = 4, Box = 5 };

inline constexpr std::array<EnumName<ParticleShape>, 2> kParticleShapeNames{{
    {ParticleShape::Cone, "Cone"},
    {ParticleShape::Box, "Box"},
}};

template <>
struct FieldCodec<ParticleShape> {
    static Json Encode(ParticleShape v) { return NamedEnumCodec<ParticleShape>::Encode(v, kParticleShapeNames); }
    static void Decode(ParticleShape& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<ParticleShape>::Decode(v, j, ctx, kParticleShapeNames);
    }
};

// Simple camera-facing particles in world space: exhaust and dust from a cone along the
// object's forward axis, rain from a box above it. It plays while its object is active; the
// renderer advances it by scaled time only when frames are drawn, so headless runs without
// pictures never simulate it. Its random source is its own and seeded, so two runs agree.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        float age = 0;
        float lifetime = 1;
    };

    bool playOnAwake = true;
    float emissionRate = 20;  // particles per second
    float startLifetime = 1.5f;
    float startSpeed = 2;
    float startSize = 0.3f;
    float endSize = 0.8f;
    Color startColor{0.5f, 0.5f, 0.5f, 0.6f};
    Color endColor{0.5f, 0.5f, 0.5f, 0};
    Vec3 gravity{0, 0, 0};
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 15;           // degrees around forward
    Vec3 boxSize{10, 0, 10};        // for Box: the emitting volume
    int maxParticles = 500;
    // Above 0, each particle draws as a streak from where it is back to where it was this many
    // seconds ago (rain), `startSize` wide; 0 draws round dots or the material's picture.
    float stretch = 0;
    std::shared_ptr<Material> material;  // optional: textured particles

    static void Describe(TypeBuilder<ParticleSystem>& t);
    ~ParticleSystem() override;

    void Play();
    void Stop();
    // Emits `count` particles at once (a burst), playing or not, within maxParticles.
    void Emit(int count);
    // Removes every living particle.
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Ages, moves and emits particles over `seconds` of scaled time.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    float Random01();
    void Emit();

    std::vector<Particle> particles_;
    float emitDebt_ = 0;
    std::uint32_t random_ = 0x9e3779b9u;
    bool playing_ = false;
    bool listed_ = false;
};

}  // namespace engine
