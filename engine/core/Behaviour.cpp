#include "engine/core/Behaviour.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const MethodInfo& RequireMethod(const Component& component, std::string_view method) {
    const MethodInfo* info = component.Type().FindMethod(method);
    if (!info) {
        throw MissingReference("no method \"" + std::string(method) + "\" registered on " + component.Type().name);
    }
    return *info;
}

// The routine most recently started, so a start by method name can hand back its handle.
RoutineHandle g_lastStarted;

}  // namespace

InvokeHandle Behaviour::Invoke(std::string_view method, float seconds) {
    Engine& engine = Engine::Get();
    return engine.scheduler().Invoke(*this, RequireMethod(*this, method), engine.time().time + seconds, 0);
}

InvokeHandle Behaviour::InvokeRepeating(std::string_view method, float seconds, float rate) {
    Engine& engine = Engine::Get();
    return engine.scheduler().Invoke(*this, RequireMethod(*this, method), engine.time().time + seconds, rate);
}

void Behaviour::CancelInvoke() { Engine::Get().scheduler().CancelInvokes(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { Engine::Get().scheduler().CancelInvokes(*this, method); }
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::Get().scheduler().IsInvoking(*this, method); }
bool Behaviour::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(*this, {}); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!OwnerOrNull() || !gameObject().activeInHierarchy()) {
        throw std::logic_error("cannot start a routine of " + Describe() + " while its object is inactive");
    }
    g_lastStarted = Engine::Get().scheduler().Start(*this, std::move(routine));
    return g_lastStarted;
}

RoutineHandle Behaviour::StartCoroutine(std::string_view method) {
    const MethodInfo& info = RequireMethod(*this, method);
    RuntimeLoadContext context;
    // A routine method starts itself through the registry (see TypeBuilder::method); the
    // routines its first step starts return before it does, so the last one set is its own.
    g_lastStarted = {};
    info.call(*this, nullptr, context);
    return std::exchange(g_lastStarted, {});
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Get().scheduler().Stop(handle); }
void Behaviour::StopAllCoroutines() { Engine::Get().scheduler().StopAll(*this); }

}  // namespace engine
