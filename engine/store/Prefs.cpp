/*
 * Keeps one process-wide atomic pointer to the current store and resolves it on each call,
 * building the in-memory fallback only when a call first finds the pointer null.
 */
#include "engine/store/Prefs.hpp"

#include <atomic>

namespace slipway {
namespace {

std::atomic<KeyValueStore*> g_current{nullptr};

KeyValueStore& InMemory() {
    // Built on first use and kept to the end of the process.
    static const std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    return *store;
}

}  // namespace

KeyValueStore* Prefs::Use(KeyValueStore* store) {
    return g_current.exchange(store);
}

KeyValueStore& Prefs::Current() {
    KeyValueStore* store = g_current.load(std::memory_order_acquire);
    return store ? *store : InMemory();
}

void Prefs::Forget(const KeyValueStore* store) {
    KeyValueStore* expected = const_cast<KeyValueStore*>(store);
    // Clears the pointer only if it still holds this store, so destroying an old store leaves a
    // newer one current.
    g_current.compare_exchange_strong(expected, nullptr);
}

bool Prefs::UsingInMemory() {
    return g_current.load() == nullptr;
}

}  // namespace slipway
