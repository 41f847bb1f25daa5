#pragma once

#include <functional>
#include <optional>

typedef struct _SDL_GameController SDL_GameController;

namespace engine {

// One rumble of the game controller: how strong (0..1) and how long.
struct RumbleRequest {
    float strength = 0;
    float seconds = 0;
};

// Game controller rumble. Components ask for a rumble of a strength for a time; the platform's
// motor (the window's controllers) plays it. Without a motor (headless, tests) nothing plays, and
// the last request is kept either way, so a run can tell what it asked for.
class Rumble {
public:
    static constexpr float kLongest = 2.0f;  // seconds one request may last

    // Asks for a rumble; the strength is clamped to 0..1 and the time to 0..kLongest. A request
    // of no strength or no time, or with a value that is not a number, is ignored.
    static void Request(float strength, float seconds);
    // Sets who plays requests (empty: nobody).
    static void SetMotor(std::function<void(const RumbleRequest&)> motor);
    // The last request taken since start-up (or Reset).
    static std::optional<RumbleRequest> Last();
    static void Reset();

    // Plays a request on a controller: the heavy (low-frequency) motor at the strength, the light
    // one a little weaker so a soft knock stays a thud. True when the controller took it.
    static bool Play(SDL_GameController* controller, const RumbleRequest& request);
};

}  // namespace engine
