#include "engine/core/EngineContext.hpp"

#include "engine/core/ContextRef.hpp"

namespace slipway {
namespace detail {
EngineContext* g_currentContext = nullptr;

EngineContext& ProcessContext() {
    // Never destroyed: static destructors elsewhere may still release handles after ours would run.
    static EngineContext* context = new EngineContext();
    return *context;
}
}  // namespace detail

namespace {
std::atomic<uint32_t> g_contextsMade{0};
std::atomic<uint32_t> g_contextRefs{0};
}  // namespace

uint32_t detail::NextContextRefIndex() {
    return g_contextRefs.fetch_add(1);
}

EngineContext::EngineContext() {
    // Each context numbers its handles' generations from its own start, so a handle from another
    // context reads as empty here instead of naming whatever sits in the same slot.
    handles.SetFirstGeneration(1 + g_contextsMade.fetch_add(1) * 0x01000000u);
}

EngineContext::~EngineContext() {
    for (size_t i = m_madeCount; i-- > 0;) delete m_slots[m_madeOrder[i]].exchange(nullptr);
}

size_t EngineContext::NextSlot() {
    static std::atomic<size_t> next{0};
    size_t slot = next.fetch_add(1);
    assert(slot < kMaxSlots && "raise EngineContext::kMaxSlots");
    return slot;
}

ContextState& EngineContext::MakeState(size_t slot, std::unique_ptr<ContextState> (*make)()) {
    std::lock_guard lock(m_makeMutex);
    if (ContextState* s = m_slots[slot].load(std::memory_order_acquire)) return *s;
    // The mutex is recursive: a state whose constructor reaches another slot makes that one first.
    ContextState* made = make().release();
    m_madeOrder[m_madeCount++] = slot;
    m_slots[slot].store(made, std::memory_order_release);
    return *made;
}

EngineContext* CreateContext() {
    auto* context = new EngineContext();
    if (!detail::g_currentContext) detail::g_currentContext = context;
    return context;
}

void DestroyContext(EngineContext* context) {
    if (!context) context = detail::g_currentContext;
    if (!context) return;
    if (detail::g_currentContext == context) detail::g_currentContext = nullptr;
    delete context;
}

EngineContext* GetCurrentContext() {
    return detail::g_currentContext;
}

void SetCurrentContext(EngineContext* context) {
    detail::g_currentContext = context;
}

}  // namespace slipway
