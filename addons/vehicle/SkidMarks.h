#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class MeshFilter;
}  // namespace engine

namespace vehicle {

// Dark marks on the road and a little dust behind wheels that slide: a wheel in contact whose
// grip (the raycast vehicle's skid value, which falls when the tyre's sideways and lengthwise
// forces together pass what friction holds: a thrown turn, a locked brake, wheelspin) is below
// `slideBelow` while it moves faster than `minSpeed` lays a strip under itself. The strips fade out over `fadeSeconds`; the oldest
// are reused once `maxSegments` are down. The marks live in one mesh of an object of their
// own at the scene's root, made when the first mark is laid. `dust` (optional) plays at the
// sliding wheels while any wheel slides.
class SkidMarks : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> dust;  // optional
    float width = 0.24f;       // m
    float slideBelow = 0.55f;  // grip (1 holds, less slides)
    float minSpeed = 1.5f;     // m/s: slower wheels leave nothing
    float fadeSeconds = 14;
    int maxSegments = 400;
    engine::Color color{0.04f, 0.04f, 0.045f, 0.7f};

    static void Describe(engine::TypeBuilder<SkidMarks>& t);

    // How much a wheel slides, 0 (rolls) to 1, for its grip and its speed over the ground (m/s).
    float SlideAmount(float grip, float speed) const;
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    const engine::GameObject* marksObject() const { return marks_.Get(); }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Segment {
        engine::Vec3 from, to, normal;
        float strength = 1;
        double born = 0;
    };
    struct WheelTrack {
        bool marking = false;
        engine::Vec3 last{0, 0, 0};
    };
    void Lay(const engine::Vec3& from, const engine::Vec3& to, const engine::Vec3& normal, float strength);
    void Rebuild(double now);
    engine::MeshFilter& MarksFilter();

    std::vector<Segment> segments_;
    std::size_t next_ = 0;  // ring position once full
    std::vector<WheelTrack> tracks_;
    engine::Ref<engine::GameObject> marks_;
    std::shared_ptr<engine::Mesh> mesh_;
    bool dirty_ = false;
};

}  // namespace vehicle
