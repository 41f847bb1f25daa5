/*
 * Changes a queued or running tween through its id. Each call finds the system and then the tween
 * afresh, and FindTween passes over ended ones, so a stale handle falls through to the plain
 * return and chaining still works.
 */
#include "addons/tween/TweenHandle.h"

#include <algorithm>

#include "addons/tween/TweenSystem.h"

namespace tween {

// Takes effect only until the tween has started, because the start value is captured at that
// moment. It replaces what is left of an earlier delay, and a negative delay becomes 0.
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (TweenSystem* system = TweenSystem::Find()) {
        if (auto* tween = system->FindTween(id_); tween && !tween->started) {
            tween->delayLeft = std::max(0.0f, seconds);
        }
    }
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (TweenSystem* system = TweenSystem::Find()) {
        if (auto* tween = system->FindTween(id_)) tween->ease = ease;
    }
    return *this;
}

// Any negative count is stored as -1, the one value that means endless.
TweenHandle& TweenHandle::setLoopPingPong(int loops) {
    if (TweenSystem* system = TweenSystem::Find()) {
        if (auto* tween = system->FindTween(id_)) tween->pingPongLoops = loops < 0 ? -1 : loops;
    }
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) {
    if (TweenSystem* system = TweenSystem::Find()) {
        if (auto* tween = system->FindTween(id_)) tween->onComplete = std::move(onComplete);
    }
    return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
    if (TweenSystem* system = TweenSystem::Find()) {
        if (auto* tween = system->FindTween(id_)) tween->ignoreTimeScale = ignore;
    }
    return *this;
}

// A tween whose object is gone may not be flagged as ended until the next Animate, so the target
// is checked too.
bool TweenHandle::IsActive() const {
    TweenSystem* system = TweenSystem::Find();
    auto* tween = system ? system->FindTween(id_) : nullptr;
    return tween && tween->target.Get();
}

void TweenHandle::Cancel() {
    if (TweenSystem* system = TweenSystem::Find()) system->Cancel(*this);
}

}  // namespace tween
