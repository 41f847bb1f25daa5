/*
 * Turns progress into an interpolation factor: Evaluate settles the ends itself and hands only
 * values strictly between 0 and 1 to the formulas.
 */
#include "addons/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The power term shrinks the swing around 1. At t = 1 the formula still gives about 1.0005, so it
// relies on Evaluate for an exact end.
double OutElastic(double t) {
    constexpr double period = 0.3;
    constexpr double shift = period / 4;  // amplitude 1 gives asin(1/a) * p / 2pi = p / 4
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * (2 * kPi) / period) + 1.0;
}

// At t = 0.5, u is -0.5 and the result is about 1.088, already past the target.
double OutBack(double t) {
    constexpr double overshoot = 1.70158;
    const double u = t - 1.0;
    return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
}

double InOutSine(double t) { return -0.5 * (std::cos(kPi * t) - 1.0); }

double OutQuad(double t) { return -t * (t - 2.0); }

double InQuad(double t) { return t * t; }

}  // namespace

// NaN fails the t > 0 test and so yields 0.
float Evaluate(Ease ease, float t) {
    // The ends are pinned so a finished tween lands exactly on its target.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const double x = t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutElastic: return static_cast<float>(OutElastic(x));
        case Ease::OutBack: return static_cast<float>(OutBack(x));
        case Ease::InOutSine: return static_cast<float>(InOutSine(x));
        case Ease::OutQuad: return static_cast<float>(OutQuad(x));
        case Ease::InQuad: return static_cast<float>(InQuad(x));
    }
    return t;
}

}  // namespace tween
