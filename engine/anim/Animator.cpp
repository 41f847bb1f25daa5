/*
 * Keeps the play position of one clip and writes its pose through AnimationClip::Sample. Enabling
 * the component lists it with the AnimatorSystem, whose Animate then calls Advance; disabling or
 * destroying it takes it off the list. The current clip is looked up by name at each use, so
 * changing the clip list or the name takes effect at once.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

Json FieldCodec<AnimatorParameters>::Encode(const AnimatorParameters& p) {
    Json out = Json::object();
    for (const auto& [name, value] : p.values) out[name] = value;
    return out;
}

void FieldCodec<AnimatorParameters>::Decode(AnimatorParameters& p, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of parameter names and numbers");
        return;
    }
    // Cleared only once the input is known to be an object, so a wrong type leaves the old
    // parameters. A bad entry is reported and skipped while the rest still load.
    p.values.clear();
    for (const auto& [name, value] : j.items()) {
        if (!value.is_number()) {
            ctx.Error("parameter " + name + " must be a number");
            continue;
        }
        p.values[name] = value.get<float>();
    }
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.field("clips", &Animator::clips)
        .field("clip", &Animator::clip)
        .field("speed", &Animator::speed)
        .field("speedParameter", &Animator::speedParameter)
        .field("parameters", &Animator::parameters)
        .property("time", &Animator::time, &Animator::SetTime);
}

Animator::~Animator() {
    if (listed_) {
        // Current returns null when the engine is gone, where Get would throw, and a throw from a
        // destructor ends the program.
        if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(*this);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) value = 0;
    auto found = parameters.values.find(name);
    if (found != parameters.values.end()) found->second = value;
    else parameters.values.emplace(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    auto found = parameters.values.find(name);
    return found == parameters.values.end() ? 0.0f : found->second;
}

const AnimationClip* Animator::CurrentClip() const {
    for (const auto& c : clips) {
        // Null entries are skipped, and of several clips with the same name the first wins.
        if (c && (clip.empty() || c->name == clip)) return c.get();
    }
    return nullptr;
}

void Animator::Play(std::string_view clipName, float time) {
    for (const auto& c : clips) {
        if (c && c->name == clipName) {
            clip = std::string(clipName);
            // Sets only the time; the transforms change at the next Advance.
            SetTime(time);
            return;
        }
    }
    throw MissingReference("animator has no clip \"" + std::string(clipName) + "\"");
}

// The time is not limited to the clip's length here; the next Advance with a clip wraps or clamps
// it.
void Animator::SetTime(float time) { time_ = std::isfinite(time) ? time : 0.0f; }

float Animator::normalizedTime() const {
    const AnimationClip* c = CurrentClip();
    return c && c->length > 0 ? time_ / c->length : 0.0f;
}

float Animator::PlayRate() const {
    float rate = speed;
    if (!speedParameter.empty()) rate *= GetFloat(speedParameter);
    return std::isfinite(rate) ? rate : 0.0f;
}

void Animator::Advance(float deltaTime) {
    const AnimationClip* c = CurrentClip();
    if (!c) return;
    float t = time_ + deltaTime * PlayRate();
    if (!std::isfinite(t)) t = 0;
    if (c->length <= 0) {
        t = 0;
    } else if (c->loop) {
        // fmod keeps the sign, so backward play needs the length added. With length 4, time 1 and
        // a step of -2, t is -1 and becomes 3.
        t = std::fmod(t, c->length);
        if (t < 0) t += c->length;
    } else {
        t = std::clamp(t, 0.0f, c->length);
    }
    time_ = t;
    c->Sample(gameObject(), time_);
}

void Animator::OnEnable() {
    // Get throws when no system runs, and listed_ then stays false, so the destructor has nothing
    // to remove.
    AnimatorSystem::Get().Add(*this);
    listed_ = true;
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(*this);
    listed_ = false;
}

}  // namespace engine
