#pragma once

#include "addons/tween/Ease.h"
#include "addons/tween/TweenHandle.h"
#include "addons/tween/TweenSystem.h"

// The tween library's short form: each call goes to TweenSystem::Get() of the running engine.
//   tween::Scale(button, {1.2f, 1.2f, 1}, 0.3f).setEase(tween::Ease::OutElastic).setLoopPingPong();
namespace tween {

// Moves the world position to `to` over `time` seconds.
TweenHandle Move(engine::GameObject& object, const engine::Vec3& to, float time);
// Moves the local position to `to`.
TweenHandle MoveLocal(engine::GameObject& object, const engine::Vec3& to, float time);
// Moves one axis of the world position.
TweenHandle MoveX(engine::GameObject& object, float to, float time);
TweenHandle MoveY(engine::GameObject& object, float to, float time);
TweenHandle MoveZ(engine::GameObject& object, float to, float time);
// Moves one axis of the local position.
TweenHandle MoveLocalX(engine::GameObject& object, float to, float time);
TweenHandle MoveLocalY(engine::GameObject& object, float to, float time);
TweenHandle MoveLocalZ(engine::GameObject& object, float to, float time);
// Turns the world rotation to Euler angles (degrees) the short way.
TweenHandle Rotate(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time);
// Turns the local rotation to Euler angles (degrees) the short way.
TweenHandle RotateLocal(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time);
// Scales the local scale to `to`.
TweenHandle Scale(engine::GameObject& object, const engine::Vec3& to, float time);
// Ends every tween of the object without calling completions.
void Cancel(engine::GameObject& object);
// True while the object has a tween, waiting on its delay or running.
bool IsTweening(const engine::GameObject& object);

}  // namespace tween
