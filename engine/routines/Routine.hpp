#pragma once
// Routine: a resumable game routine written as a C++20 coroutine. A function returning Routine can
// `co_await` NextFrame{}, WaitSeconds{s} (scaled game time), WaitRealSeconds{s}, WaitUntil{pred},
// WaitWhile{pred}, another Routine, or a RoutineHandle. Start it with Behaviour::StartRoutine; it
// runs synchronously up to its first wait.
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/routines/RoutineHandle.hpp"

namespace slipway {

class Routine;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
namespace detail {
// g++ 12 destroys the temporaries of a co_await expression twice. A condition whose closure owns
// something (a shared_ptr, a string) would be freed twice, so such a closure must be a named
// variable: `auto loaded = [op] { return op->isDone(); }; co_await WaitUntil{loaded};`. Closures that
// capture only pointers and numbers (`[this]`) may be written in place.
template <typename F>
constexpr void CheckAwaitableCondition() {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name a condition that captures owning values before co_await (g++ 12 destroys "
                  "temporaries in a co_await expression twice)");
}
}  // namespace detail

struct WaitUntil {
    // Any callable but another WaitUntil, whose copy and move stay the implicit ones.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>>>
    WaitUntil(F&& f) : condition(std::forward<F>(f)) {
        detail::CheckAwaitableCondition<F>();
    }
    std::function<bool()> condition;
};
struct WaitWhile {
    // Any callable but another WaitWhile, whose copy and move stay the implicit ones.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitWhile>>>
    WaitWhile(F&& f) : condition(std::forward<F>(f)) {
        detail::CheckAwaitableCondition<F>();
    }
    std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, NextFrame, ScaledUntil, RealUntil, Condition, Routine };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    float until = 0;
    bool conditionNegated = false;
    std::function<bool()> condition;
    RoutineHandle child;
    std::coroutine_handle<RoutinePromise> pendingChild;  // a Routine awaited directly, started by the runner
    RoutineHandle self;
    bool finished = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    template <typename W>
    struct Awaiter {
        RoutinePromise* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Awaiter<NextFrame> await_transform(NextFrame);
    Awaiter<WaitSeconds> await_transform(WaitSeconds w);
    Awaiter<WaitRealSeconds> await_transform(WaitRealSeconds w);
    Awaiter<WaitUntil> await_transform(WaitUntil w);
    Awaiter<WaitWhile> await_transform(WaitWhile w);
    Awaiter<Routine> await_transform(Routine&& r);
    Awaiter<RoutineHandle> await_transform(RoutineHandle h);
};

}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    // Hands the coroutine frame over to the runner.
    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return bool(m_handle); }

private:
    Handle m_handle;
};

}  // namespace slipway
