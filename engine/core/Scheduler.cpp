/*
 * Keeps delayed method calls and coroutine routines in two lists and advances them when the frame
 * loop calls in. RunDueInvokes takes the due calls in order. A routine goes through Step, which
 * resumes it to its next wait, and Arm, which records that wait; ResumeMatching later steps the
 * routines whose wait is over. Ended entries are marked finished and erased only at the end of a
 * pass, because a running method or routine can cancel, stop or start others while pointers to
 * entries are in use.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
// Slack for invoke and routine deadlines, so that rounding in summed frame times does not cost a
// frame: a call due at 0.3 still runs when the clock reads 0.2999999.
constexpr double kTimeEpsilon = 1e-6;
}

// ownerId lets entries be matched without resolving the owner reference. method is a raw pointer,
// so the MethodInfo must outlive the call.
struct Scheduler::DelayedCall {
    std::uint64_t id = 0;
    std::uint64_t sequence = 0;
    Ref<Component> owner;
    ObjectId ownerId;
    const MethodInfo* method = nullptr;
    double due = 0;
    double repeatRate = 0;
    bool finished = false;
};

// waitKind decides which of resumeAt, resumeFrame, condition and childId counts; the others may
// hold leftovers from earlier waits. A childId of 0 means no child, since ids start at 1.
struct Scheduler::RoutineRecord {
    std::uint64_t id = 0;
    Ref<Component> owner;
    ObjectId ownerId;
    Routine::Handle handle;
    RoutineWait::Kind waitKind = RoutineWait::Kind::None;
    double resumeAt = 0;
    long resumeFrame = 0;
    std::function<bool()> condition;
    std::uint64_t childId = 0;
    bool finished = false;
    bool stopRequested = false;
};

Scheduler::Scheduler() = default;

// The records hold raw coroutine handles, which free nothing by themselves, so frames still
// suspended are destroyed here.
Scheduler::~Scheduler() {
    for (auto& record : routines_) {
        if (record->handle) record->handle.destroy();
    }
}

InvokeHandle Scheduler::Invoke(Component& owner, const MethodInfo& method, double due, double repeatRate) {
    auto call = std::make_unique<DelayedCall>();
    call->id = nextId_++;
    call->sequence = nextSequence_++;
    call->owner = Ref<Component>(&owner);
    call->ownerId = owner.Id();
    call->method = &method;
    call->due = due;
    call->repeatRate = repeatRate;
    InvokeHandle handle{call->id};
    calls_.push_back(std::move(call));
    return handle;
}

// Only marks the calls. RunDueInvokes may be walking pointers to them when a method cancels, so it
// does the erasing itself at its end.
void Scheduler::CancelInvokes(const Component& owner, std::string_view method) {
    for (auto& call : calls_) {
        if (call->ownerId == owner.Id() && (method.empty() || call->method->name == method)) call->finished = true;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
        return !call->finished && call->ownerId == owner.Id() && (method.empty() || call->method->name == method);
    });
}

void Scheduler::RunDueInvokes(double now) {
    // Only calls that exist and are due as the phase begins run now, in due order; a call
    // scheduled by one of them waits for a later frame.
    std::vector<DelayedCall*> due;
    for (auto& call : calls_) {
        if (!call->finished && call->due <= now + kTimeEpsilon) due.push_back(call.get());
    }
    // std::sort is not stable, so sequence settles equal due times: the call scheduled first runs
    // first.
    std::sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (DelayedCall* call : due) {
        if (call->finished) continue;  // cancelled by an earlier call this phase
        Component* owner = call->owner.Get();
        if (!owner) {
            call->finished = true;
            continue;
        }
        // The entry is updated before the call so that a method can cancel its own repeat. A
        // repeat runs once per phase: with due 1.0, rate 0.1 and now 1.35 it runs, due becomes
        // 1.1, and the next phase runs it again.
        if (call->repeatRate > 0) {
            call->due += call->repeatRate;
            call->sequence = nextSequence_++;
        } else {
            call->finished = true;
        }
        const MethodInfo* method = call->method;
        Engine::Guard(owner, method->name, [&] {
            RuntimeLoadContext context;
            method->call(*owner, nullptr, context);
        });
    }
    std::erase_if(calls_, [](const auto& call) { return call->finished; });
}

std::size_t Scheduler::PendingInvokeCount() const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return !c->finished; }));
}

// An empty routine yields id 0, which no record has. The record is listed before the first step so
// that StopAll called from inside the routine finds it, and it lives on the heap so that ref
// survives routines_ growing meanwhile.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextId_++;
    record->owner = Ref<Component>(&owner);
    record->ownerId = owner.Id();
    record->handle = handle;
    RoutineRecord& ref = *record;
    routines_.push_back(std::move(record));
    TimeState& time = Engine::Get().time();
    Step(ref, time.time, time.realTime, time.frameCount);
    return {ref.id};
}

Scheduler::RoutineRecord* Scheduler::Find(std::uint64_t id) const {
    for (const auto& record : routines_) {
        if (record->id == id) return record.get();
    }
    return nullptr;
}

// Resumes the routine once, then either retires it or hands its new wait to Arm. running_ holds
// the record only during the resume itself, which is how Stop knows that the frame must not be
// destroyed yet.
void Scheduler::Step(RoutineRecord& record, double now, double realNow, long frame) {
    if (record.finished || !record.handle) return;
    running_.push_back(&record);
    record.handle.resume();
    running_.pop_back();
    Routine::promise_type& promise = record.handle.promise();
    if (promise.error) {
        std::exception_ptr error = promise.error;
        promise.error = nullptr;
        // Rethrown so that ReportFailure runs while this exception is the current one.
        try {
            std::rethrow_exception(error);
        } catch (...) {
            Engine::ReportFailure(record.owner.Get(), "routine");
        }
        record.finished = true;
    } else if (record.handle.done() || record.stopRequested) {
        record.finished = true;
    }
    if (record.finished) {
        // A routine stopped in the step that awaited a child still holds that child's frame.
        if (std::coroutine_handle<> child = promise.wait.child) child.destroy();
        // The promise lives inside this frame, so nothing may read it after this line.
        record.handle.destroy();
        record.handle = {};
        // The parent goes on in the phase its child ended in, as if the child's steps were its own.
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            RoutineRecord& parent = *routines_[i];
            if (parent.finished || parent.childId != record.id || parent.waitKind != RoutineWait::Kind::Child) continue;
            parent.childId = 0;
            Step(parent, now, realNow, frame);
            break;
        }
        return;
    }
    Arm(record, now, realNow, frame);
}

void Scheduler::Arm(RoutineRecord& record, double now, double realNow, long frame) {
    // Moving the wait out gives up the promise's hold on a child frame; left there, Step would
    // destroy it again when this routine ends.
    RoutineWait wait = std::move(record.handle.promise().wait);
    record.handle.promise().wait = {};
    record.waitKind = wait.kind;
    switch (wait.kind) {
        // Counted from the clock of this step: at 2.0 a wait of 0.5 resumes at 2.5.
        case RoutineWait::Kind::ScaledSeconds: record.resumeAt = now + wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: record.resumeAt = realNow + wait.seconds; break;
        case RoutineWait::Kind::NextFrame:
        // A suspension that names no wait counts as a one-frame wait: armed in frame 10, it
        // resumes in frame 11.
        case RoutineWait::Kind::None: record.waitKind = RoutineWait::Kind::NextFrame; record.resumeFrame = frame + 1; break;
        case RoutineWait::Kind::EndOfFrame: break;
        case RoutineWait::Kind::Until: record.condition = std::move(wait.condition); break;
        case RoutineWait::Kind::Child: {
            Component* owner = record.owner.Get();
            Routine child(Routine::Handle::from_address(wait.child.address()));
            if (!owner) return;
            // The child shares the owner, so StopAll reaches it too. Its first step runs before
            // childId is set, so if it ends there the parent search in Step finds no match and the
            // check below continues the parent instead.
            RoutineHandle childHandle = Start(*owner, std::move(child));
            RoutineRecord* childRecord = Find(childHandle.id);
            record.childId = childHandle.id;
            // A child that ended at once hands control straight back to its parent.
            if (!childRecord || childRecord->finished) Step(record, now, realNow, frame);
            break;
        }
    }
}

bool Scheduler::Ready(const RoutineRecord& record, double now, double realNow, long frame) const {
    switch (record.waitKind) {
        case RoutineWait::Kind::ScaledSeconds: return now + kTimeEpsilon >= record.resumeAt;
        case RoutineWait::Kind::RealSeconds: return realNow + kTimeEpsilon >= record.resumeAt;
        case RoutineWait::Kind::NextFrame: return frame >= record.resumeFrame;
        case RoutineWait::Kind::Child: {
            // A child that was stopped does not step its parent, so the parent notices here,
            // whether the child's record is still listed or already swept.
            RoutineRecord* child = Find(record.childId);
            return !child || child->finished;
        }
        // ResumeMatching decides these waits itself, so they are not ready here.
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::EndOfFrame:
        case RoutineWait::Kind::None: return false;
    }
    return false;
}

void Scheduler::ResumeMatching(bool endOfFrame, double now, double realNow, long frame) {
    // Taking the count first leaves routines started during this pass for a later one. Indexing is
    // needed because a step can grow routines_ and invalidate iterators.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineRecord& record = *routines_[i];
        if (record.finished) continue;
        bool isEndOfFrame = record.waitKind == RoutineWait::Kind::EndOfFrame;
        if (isEndOfFrame != endOfFrame) continue;
        bool ready = endOfFrame;
        if (!endOfFrame) {
            if (record.waitKind == RoutineWait::Kind::Until) {
                bool holds = false;
                bool ok = Engine::Guard(record.owner.Get(), "routine", [&] { holds = record.condition(); });
                // A condition that throws ends its routine; otherwise it would fail again on the
                // next pass.
                if (!ok) {
                    Stop({record.id});
                    continue;
                }
                ready = holds;
            } else {
                ready = Ready(record, now, realNow, frame);
            }
        }
        if (ready) Step(record, now, realNow, frame);
    }
    Sweep();
}

void Scheduler::ResumeWaiting(double now, double realNow, long frame) { ResumeMatching(false, now, realNow, frame); }
void Scheduler::ResumeEndOfFrame(double now, double realNow, long frame) { ResumeMatching(true, now, realNow, frame); }

void Scheduler::Stop(RoutineHandle handle) {
    RoutineRecord* record = Find(handle.id);
    if (!record || record->finished) return;
    if (std::find(running_.begin(), running_.end(), record) != running_.end()) {
        // Destroying a running coroutine is undefined; it ends at its next wait.
        record->stopRequested = true;
        return;
    }
    // The child goes first, since it would otherwise keep running with no parent to return to.
    if (record->childId) Stop({record->childId});
    record->finished = true;
    if (record->handle) record->handle.destroy();
    record->handle = {};
}

void Scheduler::StopAll(const Component& owner) {
    // Stop marks records without removing them, so the indices hold throughout the loop.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->ownerId == owner.Id()) Stop({routines_[i]->id});
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    RoutineRecord* record = Find(handle.id);
    return record && !record->finished;
}

void Scheduler::ForgetComponent(const Component& owner) {
    CancelInvokes(owner, {});
    StopAll(owner);
}

// running_ and the Step calls under way point at records, so none may be freed during a step; a
// skipped sweep is made up by a later pass.
void Scheduler::Sweep() {
    if (!running_.empty()) return;  // a routine is mid-step; sweep after it
    std::erase_if(routines_, [](const auto& record) { return record->finished; });
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; }));
}

}  // namespace engine
