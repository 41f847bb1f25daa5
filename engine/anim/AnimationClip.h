#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

// Keyframes of the local transforms of an object and its descendants, sampled by an Animator.
// Scene format, inline or as a file under the asset folder:
//   {"name": "Lift", "length": 4, "loop": false, "curves": [
//     {"path": "Arm/Car", "position": [[0, x, y, z], [4, x, y, z]], "euler": [[t, x, y, z], ...],
//      "scale": [[t, x, y, z], ...]}]}
// "path" is relative to the animator's object ("" is the object itself). Positions and scales
// are interpolated linearly, rotations (given as Euler degrees) spherically; before the first
// key the first key holds, after the last the last.
class AnimationClip : public Asset {
public:
    struct Key {
        float time = 0;
        Vec3 value{0, 0, 0};
        Quat rotation{1, 0, 0, 0};  // for rotation keys
    };
    struct Curve {
        std::string path;
        std::vector<Key> position, rotation, scale;
    };

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;

    // Builds a clip from its JSON form; throws std::runtime_error naming the fault.
    static std::shared_ptr<AnimationClip> FromJson(const Json& description);
    // Loads a clip file; throws std::runtime_error naming the file and the fault.
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& absolutePath);
    // Returns the JSON form (for the state dump and tests).
    Json ToJson() const;

    // Writes the pose at `time` into the transforms below `root`; missing paths are skipped.
    void Sample(GameObject& root, float time) const;
};

// A clip field is a clip object written inline or the path of a clip file.
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>, void> {
    static Json Encode(const std::shared_ptr<AnimationClip>& clip);
    static void Decode(std::shared_ptr<AnimationClip>& clip, const Json& j, LoadContext& ctx);
};

}  // namespace engine
