/*
 * Forwards each clock query to the TimeState held by the engine, so values change as soon as that
 * state does.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& State() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
// Narrowing to float loses precision as time grows: past 65536 seconds neighbouring values are
// about 0.008 apart.
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realTime); }
float Time::timeScale() { return State().timeScale; }
// A scale of -1 is stored as 0.
void Time::SetTimeScale(float scale) { State().timeScale = scale > 0 ? scale : 0; }  // NaN reads as 0 too
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
long Time::frameCount() { return State().frameCount; }

}  // namespace engine
