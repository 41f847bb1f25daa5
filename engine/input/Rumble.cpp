/*
 * Checks and clamps each rumble request, remembers it and hands it to the motor callback if one is
 * set; Play is the SDL end that such a callback can use. Reset drops only the remembered request,
 * so the motor stays connected.
 */
#include "engine/input/Rumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

struct State {
    std::function<void(const RumbleRequest&)> motor;
    std::optional<RumbleRequest> last;
};

State& Current() {
    static State state;
    return state;
}

// Scales to SDL's 16-bit range with rounding: 0.5 gives 32767.5, which becomes 32768.
Uint16 MotorLevel(float share) { return static_cast<Uint16>(std::lround(std::clamp(share, 0.0f, 1.0f) * 0xFFFF)); }

}  // namespace

void Rumble::Request(float strength, float seconds) {
    // Has to come before the clamp, which would let a NaN through because its comparisons are
    // false.
    if (!std::isfinite(strength) || !std::isfinite(seconds)) return;
    const RumbleRequest request{std::clamp(strength, 0.0f, 1.0f), std::clamp(seconds, 0.0f, kLongest)};
    if (request.strength <= 0 || request.seconds <= 0) return;
    State& state = Current();
    state.last = request;
    if (state.motor) state.motor(request);
}

void Rumble::SetMotor(std::function<void(const RumbleRequest&)> motor) { Current().motor = std::move(motor); }

std::optional<RumbleRequest> Rumble::Last() { return Current().last; }

void Rumble::Reset() { Current().last.reset(); }

bool Rumble::Play(SDL_GameController* controller, const RumbleRequest& request) {
    if (!controller) return false;
    const Uint32 milliseconds = static_cast<Uint32>(std::lround(std::clamp(request.seconds, 0.0f, kLongest) * 1000));
    // Squaring weakens the light motor more at low strength: 0.5 gives it 0.25, while 1 drives
    // both fully.
    return SDL_GameControllerRumble(controller, MotorLevel(request.strength),
                                    MotorLevel(request.strength * request.strength), milliseconds) == 0;
}

}  // namespace engine
