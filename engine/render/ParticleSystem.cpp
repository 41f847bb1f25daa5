/*
 * Keeps a list of world-space particles that Simulate ages, moves, removes and tops up. Being
 * enabled puts the system in RenderWorld's particle list, from which RenderSystem::Animate
 * advances it. Play and Stop only switch the steady emission: particles already alive go on to the
 * end of their lifetime, and a burst through Emit(count) works either way. Disabling takes the
 * system off the list and drops its particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("shape", &ParticleSystem::shape)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("stretch", &ParticleSystem::stretch)
        .field("material", &ParticleSystem::material)
        .readonly("isPlaying", &ParticleSystem::isPlaying)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop);
}

// Covers destruction without a preceding OnDisable, which would leave a dangling pointer in the
// list.
ParticleSystem::~ParticleSystem() {
    if (listed_) RenderWorld::Remove(RenderWorld::Particles(), this);
}

void ParticleSystem::Play() { playing_ = true; }
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    // A negative maxParticles counts as 0, and 100000 is the ceiling whatever the field says.
    // Simulate applies the same limit.
    const int limit = std::max(0, std::min(maxParticles, 100000));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < limit; ++i) Emit();
}

// Returns a value from 0 up to but not including 1. The state starts nonzero and these steps never
// turn a nonzero state into zero, where the generator would stick.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // Keeps the top 24 bits, which a float holds exactly; using all 32 could round up to 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit() {
    const Transform& t = transform();
    Particle p;
    p.lifetime = startLifetime > 0.01f ? startLifetime : 0.01f;
    if (shape == ParticleShape::Box) {
        Vec3 local{(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y, (Random01() - 0.5f) * boxSize.z};
        p.position = t.TransformPoint(local);
        p.velocity = t.TransformDirection({0, 0, 1}) * startSpeed;
    } else {
        // The spread is the cone's radius at distance 1: 15 degrees gives about 0.27. The angle
        // stops at 89 because the tangent grows without bound towards 90.
        float spread = std::tan(glm::radians(Clamp(coneAngle, 0, 89)));
        float angle = Random01() * 6.2831853f;
        // The square root spreads directions evenly over the disc; a plain random radius would
        // crowd them at the centre.
        float radius = std::sqrt(Random01()) * spread;
        Vec3 dir = glm::normalize(Vec3{std::cos(angle) * radius, std::sin(angle) * radius, 1});
        p.position = t.position();
        p.velocity = t.TransformDirection(dir) * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that a NaN returns here too.
    if (!(seconds > 0)) return;
    // A long stall advances the particles by a quarter second at most, so it causes no great jump
    // or burst.
    seconds = std::min(seconds, 0.25f);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Carries fractions of a particle between steps: 20 a second over 0.016 s adds 0.32, so the
    // fourth step reaches 1.28, emits one and keeps 0.28.
    emitDebt_ += (emissionRate > 0 ? emissionRate : 0) * seconds;
    int limit = std::max(0, std::min(maxParticles, 100000));
    while (emitDebt_ >= 1) {
        // Paid even when the list is full, so no backlog bursts out once room appears.
        emitDebt_ -= 1;
        if (static_cast<int>(particles_.size()) < limit) Emit();
    }
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(RenderWorld::Particles(), this);
    listed_ = true;
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(RenderWorld::Particles(), this);
    listed_ = false;
    particles_.clear();
    emitDebt_ = 0;
}

}  // namespace engine
