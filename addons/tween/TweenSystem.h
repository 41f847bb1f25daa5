#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "addons/tween/Ease.h"
#include "addons/tween/TweenHandle.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tween {

// Tweens of game objects' transforms, advanced in the animation phase by scaled time (frozen
// while the time scale is 0). Each frame every tween whose delay ends reads its start value
// first, then all tweens write in the order they were started, so when two drive the same
// value the later one is written last. Tweens of inactive objects keep running; a tween
// whose object is gone ends silently.
class TweenSystem : public engine::EngineSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    // Returns the running engine's tween system; throws std::logic_error when it has none
    // (systems are started once, by engine::StartSystems).
    static TweenSystem& Get();
    // Returns the running engine's tween system, or nullptr.
    static TweenSystem* Find();

    // Moves the world position to `to` over `time` seconds.
    TweenHandle Move(engine::GameObject& object, const engine::Vec3& to, float time);
    // Moves the local position to `to`.
    TweenHandle MoveLocal(engine::GameObject& object, const engine::Vec3& to, float time);
    // Moves one axis of the world position, leaving the other two to whoever else moves them.
    TweenHandle MoveX(engine::GameObject& object, float to, float time);
    TweenHandle MoveY(engine::GameObject& object, float to, float time);
    TweenHandle MoveZ(engine::GameObject& object, float to, float time);
    // Moves one axis of the local position.
    TweenHandle MoveLocalX(engine::GameObject& object, float to, float time);
    TweenHandle MoveLocalY(engine::GameObject& object, float to, float time);
    TweenHandle MoveLocalZ(engine::GameObject& object, float to, float time);
    // Turns the world rotation to Euler angles (degrees) the short way, by slerp.
    TweenHandle Rotate(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time);
    // Turns the local rotation to Euler angles (degrees) the short way, by slerp.
    TweenHandle RotateLocal(engine::GameObject& object, const engine::Vec3& eulerDegrees, float time);
    // Scales the local scale to `to`.
    TweenHandle Scale(engine::GameObject& object, const engine::Vec3& to, float time);

    // Ends every tween of the object without calling completions.
    void Cancel(engine::GameObject& object);
    // Ends one tween without calling its completion.
    void Cancel(TweenHandle handle);
    // True while the object has a tween, waiting on its delay or running.
    bool IsTweening(const engine::GameObject& object) const;
    // Number of tweens that have not ended.
    std::size_t Count() const;

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    void SceneUnloading(engine::Scene& scene) override;

private:
    friend class TweenHandle;

    enum class Kind { Move, MoveLocal, MoveAxis, MoveLocalAxis, Rotate, RotateLocal, Scale };

    struct Tween {
        std::uint64_t id = 0;
        engine::Ref<engine::GameObject> target;
        Kind kind = Kind::Move;
        int axis = 0;  // for the one-axis moves
        engine::Vec3 from{0, 0, 0};
        engine::Vec3 to{0, 0, 0};
        engine::Quat fromRotation{1, 0, 0, 0};
        engine::Quat toRotation{1, 0, 0, 0};
        double duration = 0;
        double delayLeft = 0;
        double legElapsed = 0;  // seconds into the current leg
        long long legsDone = 0;
        int pingPongLoops = 0;  // round trips; -1 without end, 0 a single forward leg
        Ease ease = Ease::Linear;
        bool ignoreTimeScale = false;
        bool started = false;
        bool ended = false;
        double step = -1;  // seconds to advance this frame; negative while waiting on the delay
        std::function<void()> onComplete;
    };

    TweenHandle Start(engine::GameObject& object, Kind kind, int axis, const engine::Vec3& to, float time);
    Tween* FindTween(std::uint64_t id);
    void Begin(Tween& tween, double seconds) const;
    void Advance(Tween& tween);
    void CaptureStart(Tween& tween, engine::GameObject& object) const;
    void Apply(const Tween& tween, engine::GameObject& object, float factor) const;
    void Complete(Tween& tween, engine::GameObject& object);

    std::vector<std::unique_ptr<Tween>> tweens_;
    // Ids are process-wide and never reused, so a handle kept across engines finds nothing.
    static std::uint64_t nextId_;
};

}  // namespace tween
