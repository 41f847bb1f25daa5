#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
struct MethodInfo;

// Handle of a delayed call; ids are never reused.
struct InvokeHandle {
    std::uint64_t id = 0;
};
// Handle of a routine; ids are never reused.
struct RoutineHandle {
    std::uint64_t id = 0;
};

// Delayed calls by method name and routines. Both run in phase 5 of the frame (routines
// waiting for the end of the frame in phase 8); a failure in one is logged with its owner
// and ends only that call or routine.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // Schedules a call of `method` on `owner` at scaled time `due`, then every
    // `repeatRate` seconds when it is positive.
    InvokeHandle Invoke(Component& owner, const MethodInfo& method, double due, double repeatRate);
    // Cancels the owner's pending calls of `method` (of every method when empty).
    void CancelInvokes(const Component& owner, std::string_view method);
    // True while the owner has a pending call of `method` (of any method when empty).
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Takes over a routine and runs it now up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    // Stops a routine; one that is running right now ends at its next wait.
    void Stop(RoutineHandle handle);
    // Stops every routine of a component.
    void StopAll(const Component& owner);
    // True while the routine has not ended.
    bool IsRunning(RoutineHandle handle) const;

    // Forgets everything owned by a component that is being destroyed.
    void ForgetComponent(const Component& owner);

    // Runs the delayed calls due at `now` (scaled seconds), in due order.
    void RunDueInvokes(double now);
    // Resumes routines waiting on time, frames and conditions.
    void ResumeWaiting(double now, double realNow, long frame);
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame(double now, double realNow, long frame);

    std::size_t PendingInvokeCount() const;
    std::size_t RoutineCount() const;

private:
    struct DelayedCall;
    struct RoutineRecord;

    void Step(RoutineRecord& record, double now, double realNow, long frame);
    void Arm(RoutineRecord& record, double now, double realNow, long frame);
    bool Ready(const RoutineRecord& record, double now, double realNow, long frame) const;
    void Sweep();
    void ResumeMatching(bool endOfFrame, double now, double realNow, long frame);
    RoutineRecord* Find(std::uint64_t id) const;

    std::vector<std::unique_ptr<DelayedCall>> calls_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSequence_ = 1;
    std::vector<RoutineRecord*> running_;  // routines mid-step, outermost first
};

}  // namespace engine
