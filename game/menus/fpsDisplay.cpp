/*
 * Keeps a running average of the frame time and draws it as text. Update feeds the average;
 * LateUpdate gets a label from OnGUI in top-left pixel coordinates and flips it into the overlay's
 * bottom-up space. Readout formats the average both for the label and for the registered "text"
 * property.
 */
#include "game/menus/fpsDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

constexpr float kSmoothing = 0.1f;

// Writes a value with `decimals` decimals, rounding halves away from zero; values that are
// not finite read "Infinity", "-Infinity" or "NaN".
std::string Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Handles zero or one decimal; a higher count would still be rounded to tenths here.
    const double scale = decimals == 0 ? 1.0 : 10.0;
    // std::round takes 2.5 to 3, where printf alone would commonly give 2.
    const double rounded = std::round(value * scale) / scale;
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", decimals, rounded);
    return out;
}

}  // namespace

void fpsDisplay::Describe(engine::TypeBuilder<fpsDisplay>& t) {
    t.field("deltaTime", &fpsDisplay::deltaTime).readonly("text", &fpsDisplay::Text);
}

// From 0 with steady 0.020 s frames the average goes 0.002, 0.0038 and so on, nearing 0.020.
void fpsDisplay::Update() { deltaTime += (engine::Time::deltaTime() - deltaTime) * kSmoothing; }

std::string fpsDisplay::Readout(float smoothedDeltaTime) {
    const double seconds = smoothedDeltaTime;
    const double milliseconds = seconds * 1000.0;
    // A zero average, as before the first update, reads "0.0 ms (Infinity fps)".
    const double fps = seconds == 0 ? HUGE_VAL : 1.0 / seconds;
    return Fixed(milliseconds, 1) + " ms (" + Fixed(fps, 0) + " fps)";
}

void fpsDisplay::LateUpdate() {
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    const Label label = OnGUI(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // Canvas space grows upwards from the bottom-left corner; the label hangs from the top.
    const engine::UiRect rect{static_cast<float>(label.x), screen.y - static_cast<float>(label.y + label.height),
                              static_cast<float>(label.width), static_cast<float>(label.height)};
    engine::Overlay::Label(rect, label.text, label.color, label.fontSize);
}

fpsDisplay::Label fpsDisplay::OnGUI(int screenWidth, int screenHeight) const {
    Label label;
    label.width = screenWidth;
    // Integer division drops the fraction: a height of 1080 gives 21.
    label.height = screenHeight * 2 / 100;
    label.fontSize = screenHeight * 2 / 20;
    label.text = Readout(deltaTime);
    return label;
}

}  // namespace game
