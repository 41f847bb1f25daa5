/*
 * Finds components on scene objects and acts on them for the level code. A lookup that comes back
 * empty is turned into an exception before the result is used, so the functions can return
 * references and their callers need no null checks. No lookup result is cached between calls, so a
 * component added or removed meanwhile is noticed.
 */
#include "game/level/LevelSupport.h"

#include <string>

#include "addons/minimap/MiniMap.h"
#include "addons/vehicle/CarController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"

namespace game::level {
namespace {

// The two errors tell a misspelt or unregistered type name from an object that lacks the
// component.
engine::Component& ComponentNamed(engine::GameObject& object, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
    if (!type) throw engine::MissingReference("no component type " + std::string(typeName));
    engine::Component* component = object.GetComponent(*type);
    if (!component) throw engine::MissingReference(object.Path() + " has no " + std::string(typeName));
    return *component;
}

}  // namespace

engine::AudioSource& SceneAudio(std::string_view objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    // The search covers active objects, so a sound on a switched-off object counts as missing and
    // throws.
    if (!object) throw engine::MissingReference("no active object named " + std::string(objectName));
    auto* source = object->GetComponent<engine::AudioSource>();
    if (!source) throw engine::MissingReference(object->Path() + " has no AudioSource");
    return *source;
}

void StopSceneAudio(std::string_view objectName) { SceneAudio(objectName).Stop(); }

void PlaySceneAudio(std::string_view objectName) { SceneAudio(objectName).Play(); }

namespace {
engine::Rigidbody& BodyOn(engine::GameObject& object) {
    auto* body = object.GetComponent<engine::Rigidbody>();
    if (!body) throw engine::MissingReference(object.Path() + " has no Rigidbody");
    return *body;
}
}  // namespace

void SetKinematic(engine::GameObject& object, bool kinematic) { BodyOn(object).SetKinematic(kinematic); }

// Copies both velocities out, so the result stays valid after the body is made kinematic.
BodyMotion MotionOf(engine::GameObject& object) {
    const engine::Rigidbody& body = BodyOn(object);
    return {body.velocity(), body.angularVelocity()};
}

// Callers release the body first, as Resume does: it goes back to simulated and then gets its
// velocities.
void SetMotion(engine::GameObject& object, const BodyMotion& motion) {
    engine::Rigidbody& body = BodyOn(object);
    body.SetVelocity(motion.velocity);
    body.SetAngularVelocity(motion.angularVelocity);
}

void SetDriveInput(engine::GameObject& object, bool on) {
    auto* car = object.GetComponent<vehicle::CarController>();
    if (!car) throw engine::MissingReference(object.Path() + " has no CarController");
    car->SetDriveInput(on);
}

// The type is found at run time in the registry, so it must be registered under exactly this name
// before the call.
void EnableComponentNamed(engine::GameObject& object, std::string_view typeName) {
    ComponentNamed(object, typeName).SetEnabled(true);
}

void SetAnimatorFloat(const engine::Ref<engine::Animator>& animator, std::string_view parameter, float value) {
    animator->SetFloat(parameter, value);
}

void SetAnimatorEnabled(const engine::Ref<engine::Animator>& animator, bool enabled) { animator->SetEnabled(enabled); }

void SetAnimatorEnabledOn(engine::GameObject& object, bool enabled) {
    auto* animator = object.GetComponent<engine::Animator>();
    if (!animator) throw engine::MissingReference(object.Path() + " has no Animator");
    animator->SetEnabled(enabled);
}

void SetMinimapPlayer(engine::GameObject& mapPanel, engine::Transform& player) {
    auto* map = mapPanel.GetComponent<minimap::MiniMap>();
    if (!map) throw engine::MissingReference(mapPanel.Path() + " has no MiniMap");
    map->SetPlayer(player);
}

float VehicleSpeed(engine::GameObject& object) {
    auto* car = object.GetComponent<vehicle::CarController>();
    if (!car) throw engine::MissingReference(object.Path() + " has no CarController");
    return car->CurrentSpeed();
}

// Widening before the subtraction keeps the lowest int from overflowing. Number 1 gives 0, and
// number 0 gives -1, which ChildAt refuses.
long long EntryOf(int number) { return static_cast<long long>(number) - 1; }

engine::GameObject& ChildAt(engine::GameObject& group, long long index) {
    // The range is checked on the 64-bit value, because narrowing to int first could turn a
    // far-off index into a valid one.
    if (index < 0 || index >= group.childCount()) {
        throw engine::MissingReference("child " + std::to_string(index) + " of " + group.Path() + " (it has " +
                                       std::to_string(group.childCount()) + ")");
    }
    return group.GetChild(static_cast<int>(index));
}

// The shared pointer keeps the material alive for the caller even if the scene's sky is replaced
// meanwhile.
std::shared_ptr<engine::Material> SceneSky() {
    std::shared_ptr<engine::Material> sky = engine::RenderSettings::Skybox();
    if (!sky) throw engine::MissingReference("the scene has no sky material");
    return sky;
}

engine::Quat Yaw(float degrees) { return engine::QuatFromEuler({0, degrees, 0}); }

void Place(engine::GameObject& object, const engine::Vec3& position, const engine::Quat& rotation) {
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
}

}  // namespace game::level
