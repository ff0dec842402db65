#include "engine/routines/Behaviour.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/routines/RoutineRunner.hpp"

namespace slipway {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return RoutineRunner::For(GetWorld()).Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) RoutineRunner::For(GetWorld()).Stop(handle);
}

void Behaviour::StopAllRoutines() {
    RoutineRunner::For(GetWorld()).StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return handle && RoutineRunner::For(GetWorld()).IsRunning(handle);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    // The negative rate marks a call that runs once; InvokeRepeating passes a real interval in its
    // place.
    RoutineRunner::For(GetWorld()).StartCall(*this, std::move(name), delay, -1.0f, std::move(fn));
}

void Behaviour::Invoke(std::string_view methodName, float delay) {
    const MethodInfo* m = nullptr;
    for (const ComponentType* t = Type(); t && !m; t = t->base) m = t->FindMethod(methodName);
    if (!m || m->arg != EventArg::Kind::None) {
        Log::Error("Invoke: {} on '{}' has no bindable method {} without arguments", TypeName(),
                   GetObject().name(), methodName);
        return;
    }
    auto invoke = m->invoke;
    Invoke(std::string(methodName), delay, [this, invoke] { invoke(*this, EventArg{}); });
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    RoutineRunner::For(GetWorld()).StartCall(*this, std::move(name), delay, rate, std::move(fn));
}

void Behaviour::CancelInvoke() {
    RoutineRunner::For(GetWorld()).CancelCalls(*this, {});
}
void Behaviour::CancelInvoke(std::string_view name) {
    if (!name.empty()) RoutineRunner::For(GetWorld()).CancelCalls(*this, name);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    return RoutineRunner::For(GetWorld()).IsCallPending(*this, name);
}

}  // namespace slipway
