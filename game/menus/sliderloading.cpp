/*
 * Raises a slider by scaled frame time and rewrites its percentage label until the value reaches
 * 1; then loadcheck drops and both stand still until the next enable.
 */
#include "game/menus/sliderloading.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kFillRate = 0.1f;

}  // namespace

void sliderloading::Describe(engine::TypeBuilder<sliderloading>& t) {
    t.field("loadingslider", &sliderloading::loadingslider)
        .field("loadingtext", &sliderloading::loadingtext)
        .field("loadcheck", &sliderloading::loadcheck);
}

// 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so "38%".
std::string sliderloading::PercentText(float value) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    float percent = std::nearbyint(value * 100.0f);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void sliderloading::OnEnable() { loadcheck = true; }

void sliderloading::Update() {
    if (loadcheck) {
        loadingslider->SetValue(loadingslider->value() + kFillRate * engine::Time::deltaTime());
        loadingtext->text = PercentText(loadingslider->value());
    }
    // Tested after the label is written, so the last pass still shows the final percentage.
    if (loadingslider->value() >= 1.0f) loadcheck = false;
}

}  // namespace game
