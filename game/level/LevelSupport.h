#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
class AudioSource;
class Material;
}

// Small lookups the gameplay components share. Each throws engine::MissingReference when what
// it looks for is not there, so the calling operation stops with one error line.
namespace game::level {

// Returns the audio source on the active scene object of that name.
engine::AudioSource& SceneAudio(std::string_view objectName);
// Stops the audio source on the active scene object of that name.
void StopSceneAudio(std::string_view objectName);
// Plays the audio source on the active scene object of that name.
void PlaySceneAudio(std::string_view objectName);

// Switches the rigid body on the object between kinematic (held by the game) and simulated.
void SetKinematic(engine::GameObject& object, bool kinematic);

// How a rigid body moves: what a hold (a pause) takes away and hands back.
struct BodyMotion {
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 angularVelocity{0, 0, 0};
};
// Returns the motion of the rigid body on the object.
BodyMotion MotionOf(engine::GameObject& object);
// Sets the motion of the rigid body on the object.
void SetMotion(engine::GameObject& object, const BodyMotion& motion);
// Switches the drive-input flag of the car controller on the object.
void SetDriveInput(engine::GameObject& object, bool on);
// Enables the component registered under `typeName` on the object (a look component of the
// garage, looked up by name so the level code does not depend on the garage module).
void EnableComponentNamed(engine::GameObject& object, std::string_view typeName);

// Sets a float parameter of an animator.
void SetAnimatorFloat(const engine::Ref<engine::Animator>& animator, std::string_view parameter, float value);
// Enables or disables an animator; a disabled one holds its pose.
void SetAnimatorEnabled(const engine::Ref<engine::Animator>& animator, bool enabled);
// Enables or disables the animator on an object.
void SetAnimatorEnabledOn(engine::GameObject& object, bool enabled);
// Gives the minimap on the panel the transform of the player to track.
void SetMinimapPlayer(engine::GameObject& mapPanel, engine::Transform& player);
// Returns the speed of the car controller on the object in km/h.
float VehicleSpeed(engine::GameObject& object);

// Returns the array entry of a 1-based level or car number (number - 1), computed without
// overflow so any saved value reaches the checked lookup.
long long EntryOf(int number);
// Returns child `index` of the object; throws MissingReference outside its children.
engine::GameObject& ChildAt(engine::GameObject& group, long long index);
// Returns the scene's current sky material, never null; throws MissingReference when it has none.
std::shared_ptr<engine::Material> SceneSky();

// Returns the rotation of a turn of `degrees` about the vertical axis.
engine::Quat Yaw(float degrees);
// Places an object at a world position and rotation.
void Place(engine::GameObject& object, const engine::Vec3& position, const engine::Quat& rotation);

}  // namespace game::level
