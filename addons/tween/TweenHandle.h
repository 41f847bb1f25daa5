#pragma once

#include <cstdint>
#include <functional>

#include "addons/tween/Ease.h"

namespace tween {

// A value handle to one running tween. Every setter looks the tween up by id, so a handle
// kept after its tween ended (or was cancelled) does nothing. Setters chain:
//   tween::MoveLocal(panel, {0, 0, 0}, 0.4f).setDelay(0.1f).setEase(Ease::OutBack);
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }

    // Waits this many seconds before starting; the start value is read when it starts.
    TweenHandle& setDelay(float seconds);
    // Chooses the easing curve.
    TweenHandle& setEase(Ease ease);
    // Goes to the target and back `loops` round trips, one round trip being one forward and
    // one backward leg of the tween's time each; -1 repeats without end, 0 turns it off.
    TweenHandle& setLoopPingPong(int loops = -1);
    // Calls `onComplete` once when the tween reaches its end (not when cancelled or when its
    // object is gone).
    TweenHandle& setOnComplete(std::function<void()> onComplete);
    // Advances by unscaled time, so the tween runs while the time scale is 0.
    TweenHandle& setIgnoreTimeScale(bool ignore = true);

    // True while the tween has not ended.
    bool IsActive() const;
    // Ends the tween where it is, without calling its completion.
    void Cancel();

private:
    std::uint64_t id_ = 0;
};

}  // namespace tween
