#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The demo driver of --autoplay: plays gameplay levels one after the other through the controls a
// player uses. It presses the level's start button, then each frame sets the on-screen driving
// controls' values ("Gas", "Brake", "Right", "Left") to follow the level's route (written by the
// world generator into prefabs/world/Routes.json) to the bay; on a lifter level it holds the lifter
// slider up instead. A route may begin with a leg driven backwards, on the brake control as a
// player reverses. It never moves a vehicle itself.
// Each level ends with one info line:
//   "autoplay: level N won in T s"            the level's win began after T seconds of game time;
//                                             the driver waits for its result panel first, so the
//                                             win's result is kept before the next level
//   "autoplay: level N lost (game over) in T s"  the game ended the level (crash, time out ...)
//   "autoplay: level N lost (gave up) in T s"    no outcome within the driver's time budget
//   "autoplay: level N skipped (no route)"       the driver knows no way through this level
// and after the last level "autoplay: W of N levels won".
class Autoplay {
public:
    struct Route {
        std::vector<engine::Vec3> reverse;  // driven backwards first (off a truck deck), may be empty
        std::vector<engine::Vec3> points;   // then forwards; the last one is the bay
        float cruise = 9.0f;                 // m/s on the open road
    };

    // Parses "N" (1..10) or "all"; returns false on anything else.
    static bool ParseLevels(const std::string& text, std::vector<int>& levels);

    explicit Autoplay(std::vector<int> levels);

    // Reads the routes; returns an error line, or "" when they are usable.
    std::string LoadRoutes(const std::string& path);

    // Runs before each engine frame: stages levels, presses buttons and works the controls.
    void BeforeFrame(engine::Engine& engine);

    bool Finished() const { return finished_; }
    int LevelsWon() const { return won_; }

private:
    enum class Phase { Stage, Wait, Drive, Done };

    void StageLevel(engine::Engine& engine);
    bool Press(const char* path);
    void PressStart();
    void HoldLifter(float value);
    void Drive();
    void Reverse(const Route& route, const engine::GameObject& vehicle, float speed);
    void Forward(const Route& route, const engine::GameObject& vehicle, float speed);
    void ChooseFirstCar();
    std::string MissingLookSlot(int level) const;
    void AwaitResult(double elapsed);
    void EndLevel(const std::string& outcome);
    void SetControl(const char* name, float value);
    void SetPedals(float gas, float brake, float steer);
    const Route* CurrentRoute() const;

    std::vector<int> levels_;
    std::vector<std::pair<int, Route>> routes_;
    std::size_t index_ = 0;
    Phase phase_ = Phase::Stage;
    double phaseStart_ = 0;
    double now_ = 0;
    double nowUnscaled_ = 0;
    double driveStartUnscaled_ = 0;
    std::size_t next_ = 0;   // the waypoint aimed at, in the current leg
    bool reversing_ = false;  // on the route's reverse leg
    int won_ = 0;
    bool finished_ = false;
    bool lifting_ = false;  // a lifter level: the slider, not the pedals
    std::optional<double> wonAt_;  // game seconds into the level at which its win began
};

}  // namespace app
