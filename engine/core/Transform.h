#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. Part of every game
// object; the hierarchy itself (parent and children) lives on the GameObject.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    // Local rotation as Euler angles in degrees, each in [0, 360).
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);

    // Changes whenever the world pose may have changed: a new local position, rotation or scale
    // of this transform or of one above it, or a new parent. Equal versions mean an unchanged
    // world pose, so a system that mirrors poses (the physics world's scenery) can skip the
    // transforms that kept theirs without recomputing them.
    std::uint64_t worldVersion() const { return worldVersion_; }
    // Gives this transform and every one below it a new world version (called on reparenting).
    void MarkMoved();
    // Asks to hear of this transform's moves: from now on each new world version puts it on
    // the list TakeWatchedMoves hands out (the physics world watches its scenery this way, so
    // a step looks at what moved instead of at every collider).
    void Watch() { watched_ = true; }
    // Returns the watched transforms that got a new world version since the last call, each
    // once; one destroyed meanwhile is not among them.
    static std::vector<Transform*> TakeWatchedMoves();

    // World position, rotation and Euler angles.
    Vec3 position() const;
    void SetPosition(const Vec3& position);
    Quat rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    // Scale along the object's own axes, accumulated over the parents.
    Vec3 lossyScale() const;

    // The local-to-world matrix.
    Mat4 LocalToWorld() const;
    Mat4 LocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 forward() const { return TransformDirection({0, 0, 1}); }
    Vec3 right() const { return TransformDirection({1, 0, 0}); }
    Vec3 up() const { return TransformDirection({0, 1, 0}); }

    // Moves by an offset in world space.
    void Translate(const Vec3& offset) { SetPosition(position() + offset); }
    // Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const Vec3& degrees);
    // Turns the forward axis towards a world point.
    void LookAt(const Vec3& target, const Vec3& worldUp = {0, 1, 0});

    // Hierarchy shortcuts that forward to the game object.
    GameObject* parent() const;
    int childCount() const;
    // Returns child `index`; throws MissingReference when there is none.
    Transform& GetChild(int index) const;
    // Finds a descendant by name or "a/b" path, inactive ones included; nullptr if none.
    Transform* Find(std::string_view path) const;
    // Like Find, but throws MissingReference when nothing matches.
    Transform& Child(std::string_view path) const;

private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t worldVersion_ = NextVersion();
    bool watched_ = false;
    bool listed_ = false;  // on the list of watched moves

    static std::uint64_t NextVersion();
    static std::vector<Transform*>& WatchedMoves();
};

}  // namespace engine
