/*
 * Forwards each call to the running engine's tween system. The calls that start a tween go through
 * Get, which throws std::logic_error when the engine has no tween system. Cancel and IsTweening go
 * through Find instead, so without a system they do nothing or answer false.
 */
#include "addons/tween/Tween.h"

namespace tween {


// The object has not moved when this returns: the tween is only queued, so setters chained on the
// handle still take effect before its first step.
TweenHandle Move(engine::GameObject& object, const engine::Vec3& to, float time) {
    return TweenSystem::Get().Move(object, to, time);
}
TweenHandle MoveLocal(engine::GameObject& object, const engine::Vec3& to, float time) {
    return TweenSystem::Get().MoveLocal(object, to, time);
}
TweenHandle MoveX(engine::GameObject& object, float to, float time) { return TweenSystem::Get().MoveX(object, to, time); }
TweenHandle MoveY(engine::GameObject& object, float to, float time) { return TweenSystem::Get().MoveY(object, to, time); }
TweenHandle MoveZ(engine::GameObject& object, float to, float time) { return TweenSystem::Get().MoveZ(object, to, time); }
TweenHandle MoveLocalX(engine::GameObject& object, float to, float time) {
    return TweenSystem::Get().MoveLocalX(object, to, time);
}
TweenHandle MoveLocalY(engine::GameObject& object, float to, float time) {
    return TweenSystem::Get().MoveLocalY(object, to, time);
}
TweenHandle MoveLocalZ(engine::GameObject& object, float to, float time) {
    return TweenSystem::Get().MoveLocalZ(object, to, time);
}
// The angles become a quaternion when the tween is created, so a turn of 360 degrees or more is
// not played as full spins.
TweenHandle Rotate(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time) {
    return TweenSystem::Get().Rotate(object, eulerDegrees, time);
}
TweenHandle RotateLocal(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time) {
    return TweenSystem::Get().RotateLocal(object, eulerDegrees, time);
}
TweenHandle Scale(engine::GameObject& object, const engine::Vec3& to, float time) {
    return TweenSystem::Get().Scale(object, to, time);
}
// Nothing can be tweening without a system, so its absence is not an error here.
void Cancel(engine::GameObject& object) {
    if (TweenSystem* system = TweenSystem::Find()) system->Cancel(object);
}
bool IsTweening(const engine::GameObject& object) {
    TweenSystem* system = TweenSystem::Find();
    return system && system->IsTweening(object);
}

}  // namespace tween
