#pragma once

namespace engine {

// The frame clock. deltaTime is the unscaled frame time (capped at 1/3 s) times the time
// scale, so it is 0 while paused; inside FixedUpdate it is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Real seconds since start-up (frame time when headless).
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
};

// The engine's clock state behind Time.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    long frameCount = 0;
};

}  // namespace engine
