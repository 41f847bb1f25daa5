/*
 * Tracks each wheel's contact point from frame to frame and turns the sliding ones into flat quads
 * in a single mesh. LateUpdate judges every wheel, adds a segment through Lay when the wheel has
 * moved far enough, and places the dust at the mean of the sliding contacts. While segments exist,
 * Rebuild then drops expired ones and writes all vertices anew, because each segment's opacity
 * changes with age. Age runs on engine time, so strips go on ageing while the component is
 * disabled, though the mesh is not redrawn.
 */
#include "addons/vehicle/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "addons/vehicle/CarController.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vehicle {
namespace {

// Marks float this far over the road so the depth test keeps them on top of it.
constexpr float kLift = 0.03f;
// A new piece of a strip is laid once the wheel has moved this far.
constexpr float kSegmentLength = 0.35f;
// Farther than this between two frames, the wheel jumped rather than slid.
constexpr float kMaxSegmentLength = 1.5f;
// The ground's normal must point at least this much upwards (about 25 degrees of slope).
constexpr float kRoadNormalY = 0.9f;

}  // namespace

void SkidMarks::Describe(engine::TypeBuilder<SkidMarks>& t) {
    t.field("dust", &SkidMarks::dust)
        .field("width", &SkidMarks::width)
        .field("slideBelow", &SkidMarks::slideBelow)
        .field("minSpeed", &SkidMarks::minSpeed)
        .field("fadeSeconds", &SkidMarks::fadeSeconds)
        .field("maxSegments", &SkidMarks::maxSegments)
        .field("color", &SkidMarks::color);
}

void SkidMarks::OnDestroy() {
    // The marks object is not a child of this one, so it has to be destroyed explicitly.
    if (auto* marks = marks_.Get()) engine::Destroy(*marks);
}

float SkidMarks::SlideAmount(float grip, float speed) const {
    if (std::abs(speed) < minSpeed || slideBelow <= 0) return 0;
    // With slideBelow at 0.55 a grip of 0.33 gives 0.22 / 0.55 = 0.4, and a grip of 0 gives 1.
    return engine::Clamp01((slideBelow - grip) / slideBelow);
}

void SkidMarks::LateUpdate() {
    const double now = engine::Time::timeAsDouble();
    const float dt = engine::Time::deltaTime();
    auto* car = gameObject().GetComponent<CarController>();
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    const engine::RaycastVehicle* vehicle = car ? car->vehicle() : nullptr;
    engine::Vec3 dustAt{0, 0, 0};
    int sliding = 0;
    if (vehicle && body && dt > 0) {
        const int wheels = vehicle->wheelCount();
        tracks_.resize(static_cast<std::size_t>(wheels));
        for (int i = 0; i < wheels; ++i) {
            WheelTrack& track = tracks_[static_cast<std::size_t>(i)];
            const engine::WheelContact contact = vehicle->wheel(i);
            const float speed = glm::length(body->GetPointVelocity(contact.point));
            // A wheel of a car on its side or its roof touches no road a mark could lie on.
            const bool onRoad = contact.inContact && contact.normal.y > kRoadNormalY;
            const float amount = onRoad ? SlideAmount(contact.skid, speed) : 0.0f;
            const engine::Vec3 at = contact.point + contact.normal * kLift;
            if (amount <= 0) {
                // Ends the strip, so the next slide starts at its own point instead of being
                // joined to this one across the gap.
                track.marking = false;
                continue;
            }
            ++sliding;
            dustAt += at;
            if (!track.marking) {
                track.marking = true;
                track.last = at;
            } else if (const float step = glm::length(at - track.last); step > kMaxSegmentLength) {
                track.last = at;  // a jump (a reset, a bump): the strip starts again here
            } else if (step >= kSegmentLength) {
                // The last point stays put on short steps, so they add up: at 10 m/s and 60 frames
                // a second the distances are 0.17, 0.33 and 0.5 m, and the third frame lays a
                // piece.
                Lay(track.last, at, contact.normal, amount);
                track.last = at;
            }
        }
    }
    if (auto* puff = dust.Get()) {
        if (sliding > 0) {
            puff->transform().SetPosition(dustAt / static_cast<float>(sliding));
            if (!puff->isPlaying()) puff->Play();
        } else if (puff->isPlaying()) {
            puff->Stop();
        }
    }
    if (!segments_.empty()) Rebuild(now);
}

void SkidMarks::Lay(const engine::Vec3& from, const engine::Vec3& to, const engine::Vec3& normal, float strength) {
    Segment s{from, to, normal, strength, engine::Time::timeAsDouble()};
    const std::size_t cap = static_cast<std::size_t>(std::max(maxSegments, 1));
    if (segments_.size() < cap) {
        segments_.push_back(s);
    } else {
        // The index wraps at the vector's size, not at cap, so it stays valid when maxSegments is
        // lowered while more segments are stored.
        segments_[next_ % segments_.size()] = s;
        next_ = (next_ + 1) % segments_.size();
    }
    dirty_ = true;
}

engine::MeshFilter& SkidMarks::MarksFilter() {
    if (!marks_) {
        engine::GameObject& marks = engine::GameObject::Create(gameObject().name() + " Skid Marks");
        auto& filter = marks.AddComponent<engine::MeshFilter>();
        mesh_ = std::make_shared<engine::Mesh>();
        filter.mesh = mesh_;
        auto& renderer = marks.AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Transparent);
        // The tint is read once, when the object is made; the vertex colours then carry only the
        // fade.
        material->SetColor(color);
        renderer.SetSharedMaterial(material);
        renderer.castShadows = false;
        renderer.receiveShadows = false;
        marks_ = &marks;
    }
    return *marks_->GetComponent<engine::MeshFilter>();
}

void SkidMarks::Rebuild(double now) {
    // Fully faded strips drop out; the rest fade with age.
    const float life = std::max(fadeSeconds, 0.01f);
    const auto faded = [&](const Segment& s) { return now - s.born >= life; };
    if (std::any_of(segments_.begin(), segments_.end(), faded)) {
        std::erase_if(segments_, faded);
        // Erasing shifts the remaining segments, so the old ring position no longer fits. Setting
        // dirty_ lets the pass below run even when none are left, which empties the mesh.
        next_ = 0;
        dirty_ = true;
    }
    if (!dirty_ && segments_.empty()) return;
    engine::MeshFilter& filter = MarksFilter();
    if (filter.mesh != mesh_) filter.mesh = mesh_;
    engine::Mesh& mesh = *mesh_;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    for (const Segment& s : segments_) {
        const engine::Vec3 along = s.to - s.from;
        engine::Vec3 side = glm::cross(s.normal, along);
        const float length = glm::length(side);
        // No width direction exists when the piece has no length or runs along the normal, and the
        // division below would break down.
        if (length < 1e-5f) continue;
        side *= width * 0.5f / length;
        // A strip of strength 0.4 that is 7 s old with a life of 14 s gets 0.4 * 0.5 = 0.2.
        const float alpha = s.strength * (1.0f - static_cast<float>(now - s.born) / life);
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const engine::Vec3& p : {s.from - side, s.from + side, s.to + side, s.to - side}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(s.normal);
            mesh.uvs.push_back({0, 0});
            mesh.colors.push_back({1, 1, 1, alpha});
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
    }
    mesh.RecalculateBounds();
    dirty_ = false;
}

void SkidMarks::OnDisable() {
    // A wheel that slides again after re-enabling must not be joined to where it was before.
    for (WheelTrack& track : tracks_) track.marking = false;
    if (auto* puff = dust.Get()) puff->Stop();
}

}  // namespace vehicle
