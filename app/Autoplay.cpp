#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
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
#include "game/core/Keys.h"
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
constexpr float kLookAhead = 9.0f;        // metres to the waypoint aimed at, at cruising speed
constexpr float kNearLookAhead = 4.0f;    // the same when creeping: tight lines onto ramps and bays
constexpr float kSearchStretch = 25.0f;   // metres of route searched for the vehicle's place on it
constexpr float kReverseLookAhead = 3.0f; // the same backing up, on short legs in tight yards
constexpr float kLegEnd = 1.5f;           // this near the reverse leg's end, drive forwards
constexpr float kRollingBack = 1.0f;      // km/h backwards that still count as moving
constexpr float kStopRadius = 0.8f;       // in the bay: brake to a stand
constexpr float kSlowRadius = 25.0f;      // near the bay, and in sharp turns, creep
constexpr float kCreep = 3.0f;            // m/s
constexpr float kSharpTurn = 0.6f;        // radians
constexpr float kCornerSpeed = 6.0f;      // m/s through a bend of the road
constexpr float kBendAngle = 1.0f;        // radians of road heading change that make a bend
constexpr float kBrakingRoom = 6.0f;      // metres beyond the stopping distance to look for bends
constexpr float kBrakeRate = 3.0f;        // m/s² the driver plans to brake with
constexpr float kSteerGain = 2.2f;
constexpr float kPi = 3.14159265f;
constexpr float kSliderRest = 0.5f;
// Game seconds the driver waits, after a win begins, for the result panel (the fly-around shot
// before it lasts 6 s); without a result by then the level still counts as won.
constexpr double kResultWaitSeconds = 10.0;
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

// The turn, in radians about the vertical (positive to the right), from `heading` to the aim.
float TurnTowards(engine::Vec3 at, engine::Vec3 heading, engine::Vec3 aim) {
    return WrapAngle(std::atan2(aim.x - at.x, aim.z - at.z) - std::atan2(heading.x, heading.z));
}

// How far the road turns, in radians, over the route within `distance` metres after `from`: the
// largest heading change from the first segment to any later one, so a bend is seen in time.
float BendAhead(const std::vector<engine::Vec3>& points, std::size_t from, float distance) {
    if (from + 1 >= points.size()) return 0;
    const auto heading = [&](std::size_t i) { return std::atan2(points[i + 1].x - points[i].x, points[i + 1].z - points[i].z); };
    const float first = heading(from);
    float largest = 0, covered = 0;
    for (std::size_t i = from + 1; i + 1 < points.size() && covered < distance; ++i) {
        covered += Flat(points[i - 1], points[i]);
        largest = std::max(largest, std::abs(WrapAngle(heading(i) - first)));
    }
    return largest;
}

// The point `lookAhead` metres along the route beyond the vehicle's nearest point on it. The
// nearest point is searched from `segment` on over a short stretch only, so the other leg of a
// hairpin is never taken for the current one; `segment` keeps the progress made.
engine::Vec3 AimAlong(const std::vector<engine::Vec3>& points, std::size_t& segment, engine::Vec3 at, float lookAhead) {
    if (points.size() < 2 || segment + 1 >= points.size()) return points.back();
    float nearest = std::numeric_limits<float>::max();
    float ahead = 0;  // route length from the vehicle's place on the current segment to segment i
    engine::Vec3 onRoute = points[segment];
    std::size_t found = segment;
    for (std::size_t i = segment; i + 1 < points.size() && ahead < kSearchStretch; ++i) {
        const engine::Vec3 a = points[i], b = points[i + 1];
        const float length = Flat(a, b);
        const float along = length > 0 ? ((at.x - a.x) * (b.x - a.x) + (at.z - a.z) * (b.z - a.z)) / (length * length) : 0;
        const engine::Vec3 foot = a + (b - a) * std::clamp(along, 0.0f, 1.0f);
        if (Flat(at, foot) < nearest) {
            nearest = Flat(at, foot);
            onRoute = foot;
            found = i;
        }
        ahead += i == segment ? Flat(foot, b) : length;
    }
    segment = found;
    float remaining = lookAhead;
    for (std::size_t i = found; i + 1 < points.size(); ++i) {
        const float left = Flat(onRoute, points[i + 1]);
        if (left >= remaining) return onRoute + (points[i + 1] - onRoute) * (left > 0 ? remaining / left : 0.0f);
        remaining -= left;
        onRoute = points[i + 1];
    }
    return points.back();
}

// True once `at` lies beyond the leg's last point, seen along its last segment: a vehicle that
// rolled past the end a little wide need not come back for it.
bool PastLegEnd(const std::vector<engine::Vec3>& points, engine::Vec3 at) {
    if (points.size() < 2) return false;
    const engine::Vec3 a = points[points.size() - 2], b = points.back();
    const float length = Flat(a, b);
    if (length <= 0) return false;
    return ((at.x - b.x) * (b.x - a.x) + (at.z - b.z) * (b.z - a.z)) / length > 0;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::vector<engine::Vec3> ReadPoints(const nlohmann::json& list) {
    std::vector<engine::Vec3> points;
    for (const auto& p : list) points.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
    return points;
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
            route.points = ReadPoints(entry.at("points"));
            if (entry.contains("reverse")) route.reverse = ReadPoints(entry.at("reverse"));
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
    ChooseFirstCar();
    if (const std::string missing = MissingLookSlot(levels_[index_]); !missing.empty()) return EndLevel(missing);
    engine::Prefs::SetInt(game::keys::kCurrentLevel, levels_[index_]);
    vehicle::ControlInputs::Reset();
    engine.scenes().LoadScene(game::scenes::kGamePlay);
    phase_ = Phase::Wait;
    phaseStart_ = engine.time().unscaledTime;
}

// A store that never saw the garage has no car: take the first, with the looks the garage gives
// a car on its first visit, so the levels can stage it.
void Autoplay::ChooseFirstCar() {
    using namespace game::keys;
    if (engine::Prefs::GetInt(kCurrentCar) == 0) engine::Prefs::SetInt(kCurrentCar, 1);
    const int car = engine::Prefs::GetInt(kCurrentCar);
    for (std::string_view prefix : {kCarColor, kTyre, kTyreColor, kStickerColor}) {
        const std::string key = game::ComposedKey(prefix, car);
        if (engine::Prefs::GetInt(key) == 0) engine::Prefs::SetInt(key, 1);
    }
}

// Levels 6 to 10 drive or show the cars that levels 1 to 4 put into the look slots.
std::string Autoplay::MissingLookSlot(int level) const {
    const bool readsSlot1 = level == 6 || level == 7 || level == 8 || level == 10;
    const bool readsSlot2 = level == 6 || level == 8 || level == 10;
    if (readsSlot1 && engine::Prefs::GetInt(game::keys::kCustomCar1) == 0) {
        return "skipped (look slot 1 is empty: level 1 fills it)";
    }
    if (readsSlot2 && engine::Prefs::GetInt(game::keys::kCustomCar2) == 0) {
        return "skipped (look slot 2 is empty: level 2 fills it)";
    }
    return "";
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
    const Route* route = CurrentRoute();
    reversing_ = !lifting_ && route && !route->reverse.empty();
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
    if (flags.levelComplete) return AwaitResult(elapsed);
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
    const float speed = controller->CurrentSpeed() / 3.6f;
    if (reversing_) return Reverse(*route, *vehicle, speed);
    // Still rolling back from the reverse leg: the gas control brakes first; the wheels stay
    // straight so the tail does not swing out on the way.
    if (controller->ForwardSpeed() < -kRollingBack) return SetPedals(1, 0, 0);
    Forward(*route, *vehicle, speed);
}

void Autoplay::Reverse(const Route& route, const engine::GameObject& vehicle, float speed) {
    const engine::Vec3 at = vehicle.transform().position();
    const std::vector<engine::Vec3>& points = route.reverse;
    const engine::Vec3 aim = AimAlong(points, next_, at, kReverseLookAhead);
    if (Flat(at, points.back()) < kLegEnd || PastLegEnd(points, at)) {
        reversing_ = false;
        next_ = 0;
        return Forward(route, vehicle, speed);
    }
    const engine::Vec3 backward = vehicle.transform().rotation() * engine::Vec3{0, 0, -1};
    // Backing up, the tail swings the opposite way to the wheels.
    const float steer = -std::clamp(TurnTowards(at, backward, aim) * kSteerGain, -1.0f, 1.0f);
    // At a standstill the brake control drives backwards; it is eased off near the creeping speed.
    const float reverse = speed < kCreep ? std::clamp((kCreep - speed) * 0.5f + 0.3f, 0.0f, 1.0f) : 0.0f;
    SetPedals(0, reverse, steer);
}

void Autoplay::Forward(const Route& route, const engine::GameObject& vehicle, float speed) {
    // Pure pursuit: aim at the route a speed-dependent distance ahead.
    const engine::Vec3 at = vehicle.transform().position();
    const std::vector<engine::Vec3>& points = route.points;
    const float lookAhead = std::clamp(speed * 0.8f + 2.0f, kNearLookAhead, kLookAhead);
    const engine::Vec3 aim = AimAlong(points, next_, at, lookAhead);
    const engine::Vec3 forward = vehicle.transform().rotation() * engine::Vec3{0, 0, 1};
    const float turn = TurnTowards(at, forward, aim);
    const float toBay = Flat(at, points.back());
    float gas = 0, brake = 0;
    if (toBay < kStopRadius) {
        brake = speed > 0.2f ? 1.0f : 0.0f;
    } else {
        float goal = route.cruise;
        if (BendAhead(points, next_, speed * speed / (2 * kBrakeRate) + kBrakingRoom) > kBendAngle) goal = kCornerSpeed;
        if (toBay < kSlowRadius || std::abs(turn) > kSharpTurn) goal = kCreep;
        gas = speed < goal ? std::clamp((goal - speed) * 0.5f + 0.3f, 0.0f, 1.0f) : 0.0f;
        brake = speed > goal + 0.5f ? std::clamp((speed - goal) * 0.4f, 0.2f, 1.0f) : 0.0f;
    }
    const float steer = toBay < kStopRadius ? 0.0f : std::clamp(turn * kSteerGain, -1.0f, 1.0f);
    SetPedals(gas, brake, steer);
}

void Autoplay::SetPedals(float gas, float brake, float steer) {
    SetControl("Gas", gas);
    SetControl("Brake", brake);
    SetControl("Right", std::max(steer, 0.0f));
    SetControl("Left", std::max(-steer, 0.0f));
}

void Autoplay::AwaitResult(double elapsed) {
    if (!wonAt_) {
        wonAt_ = elapsed;
        for (const char* name : kControls) SetControl(name, 0);
        if (lifting_) HoldLifter(kSliderRest);
    }
    const game::PG03GamePlay* play = game::PG03GamePlay::gamePlayScript.Get();
    if (play && !play->result() && elapsed - *wonAt_ < kResultWaitSeconds) return;
    const double wonAt = *wonAt_;
    wonAt_.reset();
    EndLevel("won in " + Seconds(wonAt) + " s");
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
