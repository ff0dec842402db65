/*
 * Records in a coroutine's promise what it is waiting for. The await_transform overload chosen by
 * the co_await operand sets the wait kind and its data, and the awaiter it returns suspends the
 * coroutine, handing control back to whoever resumed it. Nothing here resumes a routine; the
 * promise just holds what is needed to decide when.
 */
#include "engine/routines/Routine.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace slipway::detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Rethrows the current exception to sort it by type. Since it goes no further, the coroutine
// proceeds to final_suspend, which sets finished, and a failed routine ends like a completed one.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine: stopped by an unhandled exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine: stopped by an unhandled exception");
    }
}

RoutinePromise::Awaiter<NextFrame> RoutinePromise::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return {this};
}
RoutinePromise::Awaiter<WaitSeconds> RoutinePromise::await_transform(WaitSeconds w) {
    wait = WaitKind::ScaledUntil;
    // Stored as a point in time, not a countdown: 2.5 seconds awaited at time 10 gives 12.5.
    until = Time::time() + w.seconds;
    return {this};
}
RoutinePromise::Awaiter<WaitRealSeconds> RoutinePromise::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealUntil;
    until = Time::unscaledTime() + w.seconds;
    return {this};
}
RoutinePromise::Awaiter<WaitUntil> RoutinePromise::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    // The promise is reused from wait to wait, so the flag is set in both condition overloads; a
    // WaitWhile before this one left it true.
    conditionNegated = false;
    return {this};
}
RoutinePromise::Awaiter<WaitWhile> RoutinePromise::await_transform(WaitWhile w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    conditionNegated = true;
    return {this};
}
RoutinePromise::Awaiter<Routine> RoutinePromise::await_transform(Routine&& r) {
    wait = WaitKind::Routine;
    // Takes the frame out of the Routine, whose destructor would otherwise destroy it. Clearing
    // child removes a handle left from an earlier wait.
    pendingChild = r.Release();
    child = {};
    return {this};
}
RoutinePromise::Awaiter<RoutineHandle> RoutinePromise::await_transform(RoutineHandle h) {
    wait = WaitKind::Routine;
    child = h;
    return {this};
}

}  // namespace slipway::detail
