#pragma once
// EngineContext: everything the engine keeps between calls that is not owned by a world's scene tree
// (the clock, the handle table behind every Ref, the world game code reaches without a reference, and
// the state of each engine folder above core). The static facades game code calls (`Time`, `Input`,
// `Prefs`, `Content`, `Ads`, ...) read and write the current context, so two contexts are two engines
// in one process: each with its own time, handles, input, store, content root and services.
//
// The application creates one context, makes it current and destroys it when it shuts down; a test
// creates its own (tests/support/ScopedEngineContext) instead of resetting globals. Code that runs with
// no context made current (tools, fuzz targets) uses one the process creates on first use.
//
// Folders above core keep their state in slots: a folder declares a struct deriving from ContextState
// and reaches it with `CurrentContext().State<T>()`, made on first use and destroyed with the context,
// so core never names a higher layer.
#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/HandleSlots.hpp"
#include "engine/core/TimeState.hpp"

namespace slipway {

class World;

// A folder's state kept in a context. Destroyed with the context, newest first.
class ContextState {
public:
    virtual ~ContextState() = default;
};

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    TimeState time;
    HandleSlots handles;
    // The world game code reaches through World::Current(): the first one made in this context.
    World* world = nullptr;

    // The handles behind ContextRef values (main thread only).
    Handle& RefSlot(uint32_t index) {
        if (index >= m_refs.size()) m_refs.resize(index + 1);
        return m_refs[index];
    }
    Handle* FindRefSlot(uint32_t index) { return index < m_refs.size() ? &m_refs[index] : nullptr; }

    // The state of type T in this context, made on first use. Safe from worker threads.
    template <typename T>
    T& State() {
        const size_t slot = SlotOf<T>();
        if (ContextState* s = m_slots[slot].load(std::memory_order_acquire)) return static_cast<T&>(*s);
        return static_cast<T&>(MakeState(slot, [] { return std::unique_ptr<ContextState>(new T()); }));
    }
    // The state of type T if it was made (and is not being destroyed), else null.
    template <typename T>
    T* Find() const {
        return static_cast<T*>(m_slots[SlotOf<T>()].load(std::memory_order_acquire));
    }

private:
    static constexpr size_t kMaxSlots = 32;
    static size_t NextSlot();
    template <typename T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    ContextState& MakeState(size_t slot, std::unique_ptr<ContextState> (*make)());

    std::vector<Handle> m_refs;
    std::array<std::atomic<ContextState*>, kMaxSlots> m_slots{};
    std::array<size_t, kMaxSlots> m_madeOrder{};  // slots in the order their states were made
    size_t m_madeCount = 0;
    std::recursive_mutex m_makeMutex;
};

// A new context; it becomes current if none was made current yet.
EngineContext* CreateContext();
// Destroys `context` (null: the current one); if it was current, none is current afterwards.
void DestroyContext(EngineContext* context = nullptr);
// The context made current, or null when none is.
EngineContext* GetCurrentContext();
void SetCurrentContext(EngineContext* context);

namespace detail {
extern EngineContext* g_currentContext;
EngineContext& ProcessContext();
}  // namespace detail

// The context the facades use: the current one, or the process's own while none is current.
inline EngineContext& CurrentContext() {
    EngineContext* c = detail::g_currentContext;
    if (!c) [[unlikely]]
        return detail::ProcessContext();
    return *c;
}

// Makes `context` current for a scope and puts the previous one back. When it is current already nothing
// is written, so a world's frame does not touch what worker threads of the same context read.
class ContextScope {
public:
    explicit ContextScope(EngineContext& context) : m_previous(detail::g_currentContext) {
        if (m_previous != &context) detail::g_currentContext = &context;
    }
    ~ContextScope() {
        if (detail::g_currentContext != m_previous) detail::g_currentContext = m_previous;
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    EngineContext* m_previous;
};

}  // namespace slipway
