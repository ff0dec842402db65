#pragma once
// Behaviour: a component that can run routines and delayed calls. Game components derive from it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/routines/Routine.hpp"
#include "engine/routines/RoutineHandle.hpp"

namespace slipway {

class Behaviour : public Component {
public:
    // Runs the routine synchronously up to its first wait. Refused (empty handle, one log line) when
    // the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls `fn` after `delay` seconds of game time (scaled), once or every `rate` seconds.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    // Calls this component's registered bindable method `methodName` after `delay`.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name = {}) const;
};

}  // namespace slipway
