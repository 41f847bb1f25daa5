/*
 * Turns JSON keyframes into clips, writes them back, and applies the pose at a given time to a
 * tree of objects. Loading checks each key's numbers and sorts each channel by time, which the key
 * search behind Sample relies on. An empty channel means that the property is not animated, so
 * Sample leaves it alone and ToJson omits it. The field codec writes a clip as its asset name or
 * as the whole object, and passes load faults to the LoadContext.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Null, which the caller passes for an absent channel, gives an empty list rather than an error.
std::vector<AnimationClip::Key> ReadKeys(const Json& keys, const std::string& what, bool rotation) {
    std::vector<AnimationClip::Key> out;
    if (keys.is_null()) return out;
    if (!keys.is_array()) throw std::runtime_error(what + " must be a list of [time, x, y, z]");
    for (const Json& key : keys) {
        if (!key.is_array() || key.size() != 4) throw std::runtime_error(what + " keys must be [time, x, y, z]");
        AnimationClip::Key k;
        float v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!key[i].is_number()) throw std::runtime_error(what + " keys must be numbers");
            v[i] = key[i].get<float>();
            // A number such as 1e300 is valid JSON but does not fit a float; an infinite value
            // would spread into the transforms.
            if (!std::isfinite(v[i])) throw std::runtime_error(what + " keys must be finite");
        }
        k.time = v[0];
        k.value = {v[1], v[2], v[3]};
        // The quaternion is what Sample blends; value keeps the Euler degrees so that WriteKeys
        // can write them back as they were read.
        if (rotation) k.rotation = QuatFromEuler(k.value);
        out.push_back(k);
    }
    // Stable, so keys with equal times keep their file order and can make a jump. With keys at 0,
    // 1, 1 and 2, the pose moves towards the first key at 1, then continues from the second one
    // once time reaches 1.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return out;
}

Json WriteKeys(const std::vector<AnimationClip::Key>& keys) {
    Json out = Json::array();
    for (const auto& k : keys) out.push_back(Json::array({k.time, k.value.x, k.value.y, k.value.z}));
    return out;
}

// Finds the keys around `time` and the blend between them.
template <class F>
void Around(const std::vector<AnimationClip::Key>& keys, float time, F&& use) {
    // The keys must not be empty, which Sample checks before each call. These two returns also
    // keep the search below strictly inside the list, so both next and next - 1 are real keys.
    if (time <= keys.front().time) return use(keys.front(), keys.front(), 0.0f);
    if (time >= keys.back().time) return use(keys.back(), keys.back(), 0.0f);
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    // With keys at 0 and 4 and a time of 1, the span is 4 and the blend 0.25.
    const float span = b.time - a.time;
    use(a, b, span > 0 ? (time - a.time) / span : 1.0f);
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& description) {
    if (!description.is_object()) throw std::runtime_error("a clip must be an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = description.value("name", std::string());
    if (description.contains("length")) {
        if (!description["length"].is_number()) throw std::runtime_error("clip length must be a number");
        clip->length = description["length"].get<float>();
    }
    // Checked after the optional read, so a missing length passes with its default of 1. Zero is
    // allowed; Animator::Advance then holds the time at 0.
    if (!std::isfinite(clip->length) || clip->length < 0) throw std::runtime_error("clip length must be 0 or more");
    if (description.contains("loop")) {
        if (!description["loop"].is_boolean()) throw std::runtime_error("clip loop must be true or false");
        clip->loop = description["loop"].get<bool>();
    }
    const Json curves = description.value("curves", Json::array());
    if (!curves.is_array()) throw std::runtime_error("clip curves must be a list");
    for (const Json& c : curves) {
        if (!c.is_object()) throw std::runtime_error("a curve must be an object");
        Curve curve;
        if (c.contains("path") && !c["path"].is_string()) throw std::runtime_error("curve path must be a text");
        curve.path = c.value("path", std::string());
        curve.position = ReadKeys(c.value("position", Json()), "position", false);
        curve.rotation = ReadKeys(c.value("euler", Json()), "euler", true);
        curve.scale = ReadKeys(c.value("scale", Json()), "scale", false);
        clip->curves.push_back(std::move(curve));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& absolutePath) {
    std::ifstream in(absolutePath);
    if (!in) throw std::runtime_error("cannot read the clip " + absolutePath);
    // The false argument makes the parser return a discarded value instead of throwing, so the
    // error below can name the file.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("the clip " + absolutePath + " is not JSON");
    try {
        return FromJson(j);
    } catch (const std::exception& e) {
        // FromJson does not know where its data came from, so the path is put in front of its
        // message here.
        throw std::runtime_error(absolutePath + ": " + e.what());
    }
}

Json AnimationClip::ToJson() const {
    Json out = {{"name", name}, {"length", length}, {"loop", loop}, {"curves", Json::array()}};
    for (const Curve& c : curves) {
        Json curve = {{"path", c.path}};
        if (!c.position.empty()) curve["position"] = WriteKeys(c.position);
        if (!c.rotation.empty()) curve["euler"] = WriteKeys(c.rotation);
        if (!c.scale.empty()) curve["scale"] = WriteKeys(c.scale);
        out["curves"].push_back(std::move(curve));
    }
    return out;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const Curve& curve : curves) {
        // The path is looked up again on each call, so no pointer to a child is held between
        // frames.
        GameObject* target = curve.path.empty() ? &root : root.FindChild(curve.path);
        if (!target) continue;
        Transform& t = target->transform();
        if (!curve.position.empty())
            Around(curve.position, time, [&](const Key& a, const Key& b, float f) { t.SetLocalPosition(a.value + (b.value - a.value) * f); });
        // Slerp takes the shorter arc: keys at 0 and 270 degrees about one axis turn 90 degrees
        // the other way. A longer turn needs keys in between.
        if (!curve.rotation.empty())
            Around(curve.rotation, time, [&](const Key& a, const Key& b, float f) { t.SetLocalRotation(glm::slerp(a.rotation, b.rotation, f)); });
        if (!curve.scale.empty())
            Around(curve.scale, time, [&](const Key& a, const Key& b, float f) { t.SetLocalScale(a.value + (b.value - a.value) * f); });
    }
}

Json FieldCodec<std::shared_ptr<AnimationClip>, void>::Encode(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) return nullptr;
    if (!clip->AssetName().empty()) return clip->AssetName();
    return clip->ToJson();
}

// The clip is assigned only after loading has succeeded, so a failed load leaves the field with
// the clip it had before.
void FieldCodec<std::shared_ptr<AnimationClip>, void>::Decode(std::shared_ptr<AnimationClip>& clip, const Json& j,
                                                                LoadContext& ctx) {
    try {
        if (j.is_null()) {
            clip.reset();
        } else if (j.is_string()) {
            clip = AnimationClip::LoadAsset(ctx.AssetPath(j.get<std::string>()));
            // Keeps the path as the scene wrote it, not the resolved one, so Encode gives back the
            // same text.
            clip->SetAssetName(j.get<std::string>());
        } else {
            clip = AnimationClip::FromJson(j);
        }
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
}

}  // namespace engine
