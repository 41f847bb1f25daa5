#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Named float parameters of an animator, written in scenes and dumps as {"Speed": 0}.
struct AnimatorParameters {
    std::map<std::string, float, std::less<>> values;
};

template <>
struct FieldCodec<AnimatorParameters> {
    static Json Encode(const AnimatorParameters& p);
    static void Decode(AnimatorParameters& p, const Json& j, LoadContext& ctx);
};

// Plays one keyframed clip on its object's transforms, advanced with scaled time in the
// animation phase of the frame. The play rate is `speed` times the float parameter named by
// `speedParameter` (when one is named), so a parameter of -1 plays the clip backwards. A clip
// that does not loop stops at either end. A disabled animator leaves the pose where it is.
class Animator : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string clip;            // the playing clip's name; empty: the first clip
    float speed = 1;
    std::string speedParameter;  // parameter that multiplies the speed; empty: none
    AnimatorParameters parameters;

    static void Describe(TypeBuilder<Animator>& t);
    ~Animator() override;

    // Sets and reads a float parameter; an unknown one reads 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Starts the named clip from `time` seconds; throws MissingReference for an unknown name.
    void Play(std::string_view clipName, float time = 0);
    // Seconds into the playing clip, and that as a fraction of its length.
    float time() const { return time_; }
    void SetTime(float time);
    float normalizedTime() const;
    // The rate the clip plays at now (speed times the speed parameter).
    float PlayRate() const;
    // Returns the playing clip, or nullptr when there is none.
    const AnimationClip* CurrentClip() const;

    // Moves the clip on by `deltaTime` seconds and writes the pose (the animation system does
    // this each frame for enabled animators).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    float time_ = 0;
    bool listed_ = false;
};

}  // namespace engine
