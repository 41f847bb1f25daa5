/*
 * Stores each pose relative to the parent and computes world values on demand by climbing the
 * parents, so no world matrix is cached. The local setters are where poses change, and the world
 * setters convert and go through them. A real change calls MarkMoved, which renews the versions of
 * the subtree and lists its watched transforms for TakeWatchedMoves.
 */
#include "engine/core/Transform.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// One counter serves every transform, so a version is not shared by unrelated moves. The first is
// 1.
std::uint64_t Transform::NextVersion() {
    static std::uint64_t next = 0;
    return ++next;
}

Transform::~Transform() {
    // Without this the list would keep a dangling pointer.
    if (listed_) std::erase(WatchedMoves(), this);
}

std::vector<Transform*>& Transform::WatchedMoves() {
    static std::vector<Transform*> moves;
    return moves;
}

std::vector<Transform*> Transform::TakeWatchedMoves() {
    std::vector<Transform*> moves;
    moves.swap(WatchedMoves());
    // Clearing the flag lets the next move list the transform again. The returned pointers are no
    // longer tracked, so use them before any of their objects is destroyed.
    for (Transform* transform : moves) transform->listed_ = false;
    return moves;
}

void Transform::MarkMoved() {
    // One new version for the whole subtree: its world poses all hang on this transform.
    const std::uint64_t version = NextVersion();
    std::vector<GameObject*> stack{&owner_};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        Transform& transform = object->transform();
        transform.worldVersion_ = version;
        if (transform.watched_ && !transform.listed_) {
            transform.listed_ = true;
            WatchedMoves().push_back(&transform);
        }
        for (const auto& child : object->children()) stack.push_back(child.get());
    }
}

void Transform::SetLocalPosition(const Vec3& position) {
    const bool changed = position != localPosition_;
    localPosition_ = position;
    if (changed) MarkMoved();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // Normalising before the comparison keeps a mere change of quaternion length from counting as
    // a move.
    const Quat normalized = glm::normalize(rotation);
    const bool changed = normalized != localRotation_;
    localRotation_ = normalized;
    if (changed) MarkMoved();
}

void Transform::SetLocalScale(const Vec3& scale) {
    const bool changed = scale != localScale_;
    localScale_ = scale;
    if (changed) MarkMoved();
}

// Scale applies first, then rotation, then translation: with scale 2 and position (1,0,0), the
// unrotated point (1,0,0) lands on (3,0,0).
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

// The local position is already in the parent's space, so this transform's own rotation and scale
// play no part. Under a parent at (10,0,0) with scale 2, local (1,0,0) gives (12,0,0).
Vec3 Transform::position() const {
    GameObject* p = owner_.parent();
    return p ? p->transform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& position) {
    GameObject* p = owner_.parent();
    // Inverts the parent's matrix, which requires a non-zero scale on every axis of each ancestor.
    SetLocalPosition(p ? p->transform().InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return glm::normalize(q);
}

void Transform::SetRotation(const Quat& rotation) {
    GameObject* p = owner_.parent();
    // World rotation is parent times local, so the parent is undone from the left: under a parent
    // turned 90 degrees about y, a world turn of 120 stores 30.
    SetLocalRotation(p ? glm::inverse(p->transform().rotation()) * rotation : rotation);
}

// Multiplies per axis and ignores rotations between levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

// Uses rotation alone, so length is kept and scale has no effect.
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

// Multiplying on the right turns about the object's own axes; on the left it would use the
// parent's.
void Transform::Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(direction) < 1e-6f) return;
    direction = glm::normalize(direction);
    Vec3 up = worldUp;
    // Within about 0.8 degrees of the up axis the cross product behind the look rotation
    // degenerates, as when looking straight up with the default up, so z takes over.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAtLH points +z at the target, matching the engine's forward axis.
    SetRotation(glm::quatLookAtLH(direction, up));
}

GameObject* Transform::parent() const { return owner_.parent(); }
int Transform::childCount() const { return owner_.childCount(); }
Transform& Transform::GetChild(int index) const { return owner_.GetChild(index).transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner_.FindChild(path);
    return found ? &found->transform() : nullptr;
}

Transform& Transform::Child(std::string_view path) const { return owner_.Child(path).transform(); }

}  // namespace engine
