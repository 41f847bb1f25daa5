#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace minimap {

// A pointer floating above a tracked object (the player's car) that turns to face a target
// point, shown only while the target is out of the view camera's picture, so the player
// always knows which way to drive (a target further than `seenWithin` counts as out of view
// even inside the picture: it is a speck behind the scenery there). The pointer's children
// are its look (a chevron): the object's forward is the way it points. Without a target, or
// tracking nothing, it hides.
class GuideArrow : public engine::Component {
public:
    engine::Ref<engine::GameObject> tracked;     // whom it floats above
    engine::Ref<engine::GameObject> viewCamera;  // the camera whose picture counts as "in view"
    engine::Ref<engine::GameObject> look;        // the child drawn (shown and hidden)
    float height = 3.2f;                         // above the tracked object
    float ahead = 2.5f;                          // towards the target, so it reads as a way to go
    float seenWithin = 60.0f;                    // metres: further off, a target in the picture is too small to see

    static void Describe(engine::TypeBuilder<GuideArrow>& t);

    void SetTarget(const engine::Vec3& target);
    void ClearTarget() { hasTarget_ = false; }
    bool hasTarget() const { return hasTarget_; }
    // True while the look is shown (the target is out of view).
    bool pointing() const { return pointing_; }

    // True when `point` is in front of the camera on `cameraObject` and inside its picture
    // (a 16:9 one, as the canvas is).
    static bool InView(const engine::GameObject& cameraObject, const engine::Vec3& point);

    void LateUpdate() override;

private:
    void Show(bool on);

    engine::Vec3 target_{0, 0, 0};
    bool hasTarget_ = false;
    bool pointing_ = false;
};

}  // namespace minimap
