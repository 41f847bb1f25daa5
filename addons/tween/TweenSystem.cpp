/*
 * Runs transform tweens from creation to completion. The public movers all go through Start, which
 * only queues a record. Each Animate pass first lets Begin work out every tween's time step and
 * capture start values, then lets Advance turn elapsed time into legs and a factor that Apply
 * writes to the transform, and last removes the ended records. Ending a tween only sets a flag, so
 * a cancel made from a completion does not shift the list while the pass walks it.
 */
#include "addons/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// Frame times are floats, so ten steps of 0.1 can sum to a hair below 1; a leg or a delay
// this close to its end counts as ended.
constexpr double kEndTolerance = 1e-5;
// Shorter tweens jump straight to their end (this also keeps leg counts finite).
constexpr double kShortestTime = 1e-6;

// Factors 0 and 1 return the ends untouched, since from + (to - from) can round to a value beside
// the target. Factors above 1 are not clamped: 0 to 10 at 1.1 gives 11, which the overshooting
// eases need.
float Mix(float from, float to, float factor) {
    if (factor == 0.0f) return from;
    if (factor == 1.0f) return to;
    return from + (to - from) * factor;
}

Vec3 Mix(const Vec3& from, const Vec3& to, float factor) {
    return {Mix(from.x, to.x, factor), Mix(from.y, to.y, factor), Mix(from.z, to.z, factor)};
}

// Slerps the short way; a factor above 1 carries on past the target.
Quat Turn(const Quat& from, const Quat& to, float factor) {
    if (factor == 0.0f) return from;
    if (factor == 1.0f) return to;
    // Normalizing removes the small length error that the slerp arithmetic can leave.
    return glm::normalize(glm::slerp(from, to, factor));
}

}  // namespace

// Starts at 1 so that a default-constructed handle, whose id is 0, matches no tween.
std::uint64_t TweenSystem::nextId_ = 1;

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Get() {
    if (TweenSystem* system = engine::Engine::Get().GetSystem<TweenSystem>()) return *system;
    throw std::logic_error("no tween system is running (the engine's systems were not started)");
}

TweenSystem* TweenSystem::Find() {
    engine::Engine* running = engine::Engine::TryGet();
    return running ? running->GetSystem<TweenSystem>() : nullptr;
}

TweenHandle TweenSystem::Move(GameObject& object, const Vec3& to, float time) {
    return Start(object, Kind::Move, 0, to, time);
}
TweenHandle TweenSystem::MoveLocal(GameObject& object, const Vec3& to, float time) {
    return Start(object, Kind::MoveLocal, 0, to, time);
}
// The one-axis moves put the target in the slot that matches their axis index. Apply reads only
// that slot, so the zeros are never written to the object.
TweenHandle TweenSystem::MoveX(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveAxis, 0, {to, 0, 0}, time);
}
TweenHandle TweenSystem::MoveY(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveAxis, 1, {0, to, 0}, time);
}
TweenHandle TweenSystem::MoveZ(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveAxis, 2, {0, 0, to}, time);
}
TweenHandle TweenSystem::MoveLocalX(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveLocalAxis, 0, {to, 0, 0}, time);
}
TweenHandle TweenSystem::MoveLocalY(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveLocalAxis, 1, {0, to, 0}, time);
}
TweenHandle TweenSystem::MoveLocalZ(GameObject& object, float to, float time) {
    return Start(object, Kind::MoveLocalAxis, 2, {0, 0, to}, time);
}
TweenHandle TweenSystem::Rotate(GameObject& object, const Vec3& eulerDegrees, float time) {
    return Start(object, Kind::Rotate, 0, eulerDegrees, time);
}
TweenHandle TweenSystem::RotateLocal(GameObject& object, const Vec3& eulerDegrees, float time) {
    return Start(object, Kind::RotateLocal, 0, eulerDegrees, time);
}
TweenHandle TweenSystem::Scale(GameObject& object, const Vec3& to, float time) {
    return Start(object, Kind::Scale, 0, to, time);
}

// Existing tweens of the object are left running. The new one is appended, which is what makes the
// later tween write last.
TweenHandle TweenSystem::Start(GameObject& object, Kind kind, int axis, const Vec3& to, float time) {
    auto tween = std::make_unique<Tween>();
    tween->id = nextId_++;
    tween->target = engine::Ref<GameObject>(&object);
    tween->kind = kind;
    tween->axis = axis;
    tween->to = to;
    // Converted once here, so the frames that follow only need to slerp.
    if (kind == Kind::Rotate || kind == Kind::RotateLocal) tween->toRotation = engine::QuatFromEuler(to);
    // A time of 1e-6 or less, a negative one or NaN becomes 0, and Advance then completes the
    // tween on its first step, whatever its loop count.
    tween->duration = time > kShortestTime ? static_cast<double>(time) : 0.0;
    // Made before the push, because the move leaves the local pointer null.
    TweenHandle handle(tween->id);
    tweens_.push_back(std::move(tween));
    return handle;
}

// The records stay in the list until the next Animate removes them, so code that walks the list
// has to check the ended flag.
void TweenSystem::Cancel(GameObject& object) {
    for (auto& tween : tweens_) {
        if (tween->target.Id() == object.Id()) tween->ended = true;
    }
}

void TweenSystem::Cancel(TweenHandle handle) {
    if (Tween* tween = FindTween(handle.id())) tween->ended = true;
}

// Unlike Count, this also requires the target to exist still.
bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& tween) {
        return !tween->ended && tween->target.Id() == object.Id() && tween->target.Get();
    });
}

std::size_t TweenSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->ended; }));
}

TweenSystem::Tween* TweenSystem::FindTween(std::uint64_t id) {
    for (auto& tween : tweens_) {
        if (tween->id == id && !tween->ended) return tween.get();
    }
    return nullptr;
}

void TweenSystem::Animate(float deltaTime, float unscaledDeltaTime) {
    // Tweens started during this pass (from a completion) first move next frame.
    const std::size_t count = tweens_.size();
    // Start values are read before any tween writes, so they do not depend on the order.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.ended) Begin(tween, tween.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Completions run inside this loop and may add tweens. The vector may then reallocate, but
        // this reference stays valid because each record is held by its own unique_ptr.
        Tween& tween = *tweens_[i];
        // The flag is tested again because Begin or an earlier completion in this loop may have
        // ended the tween. A negative step marks one still waiting on its delay.
        if (!tween.ended && tween.step >= 0) Advance(tween);
    }
    // Removal waits until both loops are done, so their indices stay valid.
    std::erase_if(tweens_, [](const auto& tween) { return tween->ended; });
}

// Tweens whose object is already gone are ended here as well, since they no longer have a scene to
// compare.
void TweenSystem::SceneUnloading(engine::Scene& scene) {
    for (auto& tween : tweens_) {
        GameObject* object = tween->target.Get();
        if (!object || object->scene() == &scene) tween->ended = true;
    }
}

// Sets the step for this frame: the whole frame for a started tween, -1 for a waiting one, and the
// time left over for one whose delay ends now.
void TweenSystem::Begin(Tween& tween, double seconds) const {
    GameObject* object = tween.target.Get();
    if (!object) {
        tween.ended = true;
        return;
    }
    tween.step = seconds;
    if (tween.started) return;
    // With a delay of 0.25 and frames of 0.1, the third frame leaves -0.05, so the tween starts
    // 0.05 seconds in. Without a delay the whole first frame counts.
    tween.delayLeft -= seconds;
    if (tween.delayLeft > kEndTolerance) {
        tween.step = -1;
        return;
    }
    // Within the tolerance delayLeft can still be slightly positive, and the step must not turn
    // negative, as that would mean waiting.
    tween.step = std::max(0.0, -tween.delayLeft);
    tween.delayLeft = 0;
    tween.started = true;
    CaptureStart(tween, *object);
}

void TweenSystem::Advance(Tween& tween) {
    GameObject* object = tween.target.Get();
    if (!object) {
        tween.ended = true;
        return;
    }
    // Handled before the division by duration below.
    if (tween.duration <= 0) {
        Complete(tween, *object);
        return;
    }
    tween.legElapsed += tween.step;
    // One long frame can pass several legs: 1.2 seconds elapsed at a duration of 0.5 gives 2 legs,
    // with 0.2 seconds carried into the next.
    const double legsPassed = std::floor((tween.legElapsed + kEndTolerance) / tween.duration);
    if (legsPassed >= 1) {
        if (tween.pingPongLoops >= 0) {
            // Three round trips make six legs, and 0 loops make the single forward leg.
            const long long totalLegs = tween.pingPongLoops == 0 ? 1 : 2LL * tween.pingPongLoops;
            // Compared as doubles before any cast, so a very large leg count finishes the tween
            // rather than being converted to an integer. If the loop count was lowered midway, the
            // remainder may be zero or negative, which also finishes it.
            if (legsPassed >= static_cast<double>(totalLegs - tween.legsDone)) {
                tween.legsDone = totalLegs;
                Complete(tween, *object);
                return;
            }
            tween.legsDone += static_cast<long long>(legsPassed);
        } else {
            // Without an end only the direction matters.
            tween.legsDone = (tween.legsDone + static_cast<long long>(std::fmod(legsPassed, 2.0))) % 2;
        }
        // The tolerance can count a leg a hair early, which would leave a negative remainder
        // without the max.
        tween.legElapsed = std::max(0.0, tween.legElapsed - legsPassed * tween.duration);
    }
    // Even legs run forward and odd ones retrace the same curve: a quarter into a backward leg,
    // the ease is evaluated at 0.75.
    const bool forward = tween.legsDone % 2 == 0;
    const float progress = static_cast<float>(tween.legElapsed / tween.duration);
    Apply(tween, *object, Evaluate(tween.ease, forward ? progress : 1.0f - progress));
}

// The one-axis kinds store the whole position, though Apply uses only their own axis of it.
void TweenSystem::CaptureStart(Tween& tween, GameObject& object) const {
    const engine::Transform& transform = object.transform();
    switch (tween.kind) {
        case Kind::Move:
        case Kind::MoveAxis: tween.from = transform.position(); break;
        case Kind::MoveLocal:
        case Kind::MoveLocalAxis: tween.from = transform.localPosition(); break;
        case Kind::Rotate: tween.fromRotation = transform.rotation(); break;
        case Kind::RotateLocal: tween.fromRotation = transform.localRotation(); break;
        case Kind::Scale: tween.from = transform.localScale(); break;
    }
}

void TweenSystem::Apply(const Tween& tween, GameObject& object, float factor) const {
    engine::Transform& transform = object.transform();
    switch (tween.kind) {
        case Kind::Move: transform.SetPosition(Mix(tween.from, tween.to, factor)); break;
        case Kind::MoveLocal: transform.SetLocalPosition(Mix(tween.from, tween.to, factor)); break;
        case Kind::MoveAxis: {
            // Read afresh each frame, because writing back the captured start would undo what
            // others did to the other two axes.
            Vec3 position = transform.position();
            position[tween.axis] = Mix(tween.from[tween.axis], tween.to[tween.axis], factor);
            transform.SetPosition(position);
            break;
        }
        case Kind::MoveLocalAxis: {
            Vec3 position = transform.localPosition();
            position[tween.axis] = Mix(tween.from[tween.axis], tween.to[tween.axis], factor);
            transform.SetLocalPosition(position);
            break;
        }
        case Kind::Rotate: transform.SetRotation(Turn(tween.fromRotation, tween.toRotation, factor)); break;
        case Kind::RotateLocal:
            transform.SetLocalRotation(Turn(tween.fromRotation, tween.toRotation, factor));
            break;
        case Kind::Scale: transform.SetLocalScale(Mix(tween.from, tween.to, factor)); break;
    }
}

// The final value is written and the tween flagged as ended before the callback runs, so the
// callback sees the object at its end state and this tween no longer counts as active.
void TweenSystem::Complete(Tween& tween, GameObject& object) {
    // A finished round trip of a ping-pong ends back at the start.
    const bool backAtStart = tween.pingPongLoops > 0;
    Apply(tween, object, backAtStart ? 0.0f : 1.0f);
    tween.ended = true;
    // Moved out first: the completion may start or cancel tweens.
    std::function<void()> onComplete = std::move(tween.onComplete);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly.
    tween.onComplete = nullptr;
    if (onComplete) engine::Engine::Guard(&object, "tween onComplete", onComplete);
}

}  // namespace tween
