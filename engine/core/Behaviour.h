#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine {

// The base of game scripts: a component that can schedule calls of its registered methods
// by name and run routines.
class Behaviour : public Component {
public:
    // Calls the method registered under `method` after `seconds` of scaled time. Survives
    // deactivation; ends with the component. Throws when no such method is registered.
    InvokeHandle Invoke(std::string_view method, float seconds);
    // Calls the method after `seconds`, then every `rate` seconds.
    InvokeHandle InvokeRepeating(std::string_view method, float seconds, float rate);
    // Cancels every pending delayed call of this component.
    void CancelInvoke();
    // Cancels the pending delayed calls of one method.
    void CancelInvoke(std::string_view method);
    // True while a delayed call of the method is pending.
    bool IsInvoking(std::string_view method) const;
    // True while any delayed call is pending.
    bool IsInvoking() const;

    // Starts a routine owned by this component; it runs now up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    // Starts the routine method registered under `method`.
    RoutineHandle StartCoroutine(std::string_view method);
    // Stops one routine of this component.
    void StopCoroutine(RoutineHandle handle);
    // Stops every routine of this component.
    void StopAllCoroutines();
};

}  // namespace engine
