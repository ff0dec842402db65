#include "engine/store/Prefs.hpp"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/EngineContext.hpp"

namespace slipway {
namespace {

// The facade's part of an engine context: the store set with Use, and the in-memory one, built on first
// use and kept as long as the context.
struct PrefsState : ContextState {
    std::atomic<KeyValueStore*> current{nullptr};
    std::unique_ptr<KeyValueStore> inMemory;
    std::once_flag inMemoryMade;
};

PrefsState& State() {
    return CurrentContext().State<PrefsState>();
}

KeyValueStore& InMemory() {
    PrefsState& s = State();
    std::call_once(s.inMemoryMade, [&s] { s.inMemory = KeyValueStore::OpenInMemory(); });
    return *s.inMemory;
}

}  // namespace

KeyValueStore* Prefs::Use(KeyValueStore* store) {
    return State().current.exchange(store);
}

KeyValueStore& Prefs::Current() {
    KeyValueStore* store = State().current.load(std::memory_order_acquire);
    return store ? *store : InMemory();
}

void Prefs::Forget(const KeyValueStore* store) {
    // Never makes the state: the context's own in-memory store says goodbye while the context goes.
    PrefsState* s = CurrentContext().Find<PrefsState>();
    if (!s) return;
    KeyValueStore* expected = const_cast<KeyValueStore*>(store);
    s->current.compare_exchange_strong(expected, nullptr);
}

bool Prefs::UsingInMemory() {
    return State().current.load() == nullptr;
}

}  // namespace slipway
