#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "addons/vehicle/CarController.h"
#include "addons/vehicle/ControlInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/Manager.h"
#include "game/core/SceneNames.h"
#include "game/level/PG03GamePlay.h"
#include "game/level/TouchInputControl.h"

namespace app {
namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 10;
constexpr double kStorySeconds = 1.0;     // the mission text shows this long before START
constexpr double kBudgetSeconds = 300.0;  // game time the driver allows itself per level
constexpr float kLookAhead = 9.0f;        // metres to the waypoint aimed at
constexpr float kStopRadius = 0.8f;       // in the bay: brake to a stand
constexpr float kSlowRadius = 25.0f;      // near the bay, and in sharp turns, creep
constexpr float kCreep = 3.0f;            // m/s
constexpr float kSharpTurn = 0.6f;        // radians
constexpr float kSteerGain = 2.2f;
constexpr float kPi = 3.14159265f;
constexpr float kSliderRest = 0.5f;
const char* const kDriveStart = "/Canvas/StoryPanel/Start";
const char* const kLifterStart = "/Canvas/StoryPanel1/Start";  // levels played with the lifter
const char* const kLifterSlider = "/Canvas/LifterSlider";
constexpr float kLiftValue = 0.9f;  // the slider held towards the top raises the lifter
const char* const kControls[] = {"Gas", "Brake", "Right", "Left"};

float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float WrapAngle(float angle) {
    while (angle > kPi) angle -= 2 * kPi;
    while (angle < -kPi) angle += 2 * kPi;
    return angle;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

engine::GameObject* Player() {
    game::PG03GamePlay* play = game::PG03GamePlay::gamePlayScript.Get();
    return play ? play->mainPlayer.Get() : nullptr;
}

}  // namespace

bool Autoplay::ParseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    if (text == "all") {
        for (int level = kFirstLevel; level <= kLastLevel; ++level) levels.push_back(level);
        return true;
    }
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int level = std::stoi(text);
    if (level < kFirstLevel || level > kLastLevel) return false;
    levels.push_back(level);
    return true;
}

Autoplay::Autoplay(std::vector<int> levels) : levels_(std::move(levels)) {}

std::string Autoplay::LoadRoutes(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "autoplay: cannot read the routes file " + path;
    try {
        const nlohmann::json file = nlohmann::json::parse(in);
        for (const auto& [level, entry] : file.at("levels").items()) {
            Route route;
            route.cruise = entry.at("cruise").get<float>();
            for (const auto& p : entry.at("points")) {
                route.points.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
            }
            if (route.points.empty()) return "autoplay: level " + level + " has an empty route in " + path;
            routes_.emplace_back(std::stoi(level), std::move(route));
        }
    } catch (const std::exception& e) {
        return "autoplay: the routes file " + path + " is malformed: " + e.what();
    }
    return "";
}

const Autoplay::Route* Autoplay::CurrentRoute() const {
    if (index_ >= levels_.size()) return nullptr;
    for (const auto& [level, route] : routes_) {
        if (level == levels_[index_]) return &route;
    }
    return nullptr;
}

void Autoplay::BeforeFrame(engine::Engine& engine) {
    now_ = engine.time().time;
    nowUnscaled_ = engine.time().unscaledTime;
    switch (phase_) {
        case Phase::Stage: StageLevel(engine); break;
        case Phase::Wait:
            if (engine.time().unscaledTime - phaseStart_ >= kStorySeconds) PressStart();
            break;
        case Phase::Drive: Drive(); break;
        case Phase::Done: break;
    }
}

void Autoplay::StageLevel(engine::Engine& engine) {
    if (index_ >= levels_.size()) {
        engine::Log::Info("autoplay: " + std::to_string(won_) + " of " + std::to_string(levels_.size()) + " levels won");
        phase_ = Phase::Done;
        finished_ = true;
        return;
    }
    engine::Prefs::SetInt("CurrentLevel", levels_[index_]);
    vehicle::ControlInputs::Reset();
    engine.scenes().LoadScene(game::scenes::kGamePlay);
    phase_ = Phase::Wait;
    phaseStart_ = engine.time().unscaledTime;
}

bool Autoplay::Press(const char* path) {
    engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !object->activeInHierarchy()) return false;
    button->Press();
    return true;
}

void Autoplay::PressStart() {
    lifting_ = Press(kLifterStart);
    if (!lifting_ && !CurrentRoute()) return EndLevel("skipped (no route)");
    if (!lifting_ && !Press(kDriveStart)) return EndLevel("skipped (no start button)");
    phase_ = Phase::Drive;
    phaseStart_ = now_;
    driveStartUnscaled_ = nowUnscaled_;
    next_ = 0;
}

void Autoplay::HoldLifter(float value) {
    engine::GameObject* object = engine::FindByPathInLoadedScenes(kLifterSlider);
    game::TouchInputControl* control = object ? object->GetComponent<game::TouchInputControl>() : nullptr;
    engine::Slider* slider = object ? object->GetComponent<engine::Slider>() : nullptr;
    if (!control || !slider) return;
    // A finger on the slider, pushed to the value: the control reads it in its own Update.
    control->OnPress(value != kSliderRest);
    slider->SetValue(value);
}

void Autoplay::SetControl(const char* name, float value) {
    engine::GameObject* object = engine::FindByPathInLoadedScenes(std::string("/Canvas/ControlBt/") + name);
    game::TouchInputControl* control = object ? object->GetComponent<game::TouchInputControl>() : nullptr;
    if (!control) return;
    control->input = std::clamp(value, 0.0f, 1.0f);
    // The control publishes its value in its own Update, after this frame's physics steps; the
    // value is published here as well so the car reads it in this frame already.
    vehicle::ControlInputs::Set(name, control->input);
}

void Autoplay::Drive() {
    const game::Manager& flags = game::Manager::Instance();
    const double elapsed = now_ - phaseStart_;
    if (flags.levelComplete) return EndLevel("won in " + Seconds(elapsed) + " s");
    if (flags.gameOver) return EndLevel("lost (game over) in " + Seconds(elapsed) + " s");
    // The budget also runs in unscaled time, so a game that stops its clock cannot hold the driver.
    if (elapsed > kBudgetSeconds || nowUnscaled_ - driveStartUnscaled_ > 2 * kBudgetSeconds) {
        return EndLevel("lost (gave up) in " + Seconds(elapsed) + " s");
    }
    if (lifting_) return HoldLifter(kLiftValue);
    const Route* route = CurrentRoute();
    engine::GameObject* vehicle = Player();
    auto* controller = vehicle ? vehicle->GetComponent<vehicle::CarController>() : nullptr;
    if (!route || !controller) return EndLevel("lost (no vehicle) in " + Seconds(elapsed) + " s");

    // Pure pursuit: aim at the waypoint a fixed distance beyond the last one reached.
    const engine::Vec3 at = vehicle->transform().position();
    const std::vector<engine::Vec3>& points = route->points;
    while (next_ + 1 < points.size() && Flat(at, points[next_]) < kLookAhead) ++next_;
    const engine::Vec3 forward = vehicle->transform().rotation() * engine::Vec3{0, 0, 1};
    const engine::Vec3 aim = points[next_];
    const float turn = WrapAngle(std::atan2(aim.x - at.x, aim.z - at.z) - std::atan2(forward.x, forward.z));
    const float toBay = Flat(at, points.back());
    const float speed = controller->CurrentSpeed() / 3.6f;
    float gas = 0, brake = 0;
    if (toBay < kStopRadius) {
        brake = speed > 0.2f ? 1.0f : 0.0f;
    } else {
        const float goal = toBay < kSlowRadius || std::abs(turn) > kSharpTurn ? kCreep : route->cruise;
        gas = speed < goal ? std::clamp((goal - speed) * 0.5f + 0.3f, 0.0f, 1.0f) : 0.0f;
        brake = speed > goal + 1.5f ? 0.6f : 0.0f;
    }
    const float steer = toBay < kStopRadius ? 0.0f : std::clamp(turn * kSteerGain, -1.0f, 1.0f);
    SetControl("Gas", gas);
    SetControl("Brake", brake);
    SetControl("Right", std::max(steer, 0.0f));
    SetControl("Left", std::max(-steer, 0.0f));
}

void Autoplay::EndLevel(const std::string& outcome) {
    if (outcome.starts_with("won")) ++won_;
    for (const char* name : kControls) SetControl(name, 0);
    if (lifting_) HoldLifter(kSliderRest);
    lifting_ = false;
    engine::Log::Info("autoplay: level " + std::to_string(levels_[index_]) + " " + outcome);
    ++index_;
    phase_ = Phase::Stage;
}

}  // namespace app
