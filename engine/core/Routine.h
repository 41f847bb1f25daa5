#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for. Awaitables fill it in; the scheduler reads it after
// each step and decides when to resume.
struct RoutineWait {
    enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;                // relative, for the two time waits
    std::function<bool()> condition;   // for Until
    std::coroutine_handle<> child;     // for Child: a routine started by co_await
};

// A routine: a C++20 coroutine run by the engine's scheduler on the main thread.
//   Routine Blink() { while (true) { co_await WaitForSeconds{0.5f}; Toggle(); } }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to its new owner (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child: the parent resumes after the child has ended.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = {RoutineWait::Kind::Child, 0, {}, Release()};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after the given seconds of scaled time (frozen while the time scale is 0).
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float seconds) : WaitAwaiter{{RoutineWait::Kind::ScaledSeconds, seconds, {}, {}}} {}
};
// Resumes after the given seconds of unscaled real time.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds) : WaitAwaiter{{RoutineWait::Kind::RealSeconds, seconds, {}, {}}} {}
};
// Resumes in the routine phase of the next frame.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{RoutineWait::Kind::NextFrame, 0, {}, {}}} {}
};
// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : detail::WaitAwaiter {
    EndOfFrame() : WaitAwaiter{{RoutineWait::Kind::EndOfFrame, 0, {}, {}}} {}
};
// Resumes in the first routine phase in which the condition holds (a fetch, a flag).
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> condition)
        : WaitAwaiter{{RoutineWait::Kind::Until, 0, std::move(condition), {}}} {}
};

}  // namespace engine
