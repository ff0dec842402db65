#pragma once
// The stored settings as the game calls them (`Prefs::GetInt("LevelsUnlocked")`): a static facade over
// the current KeyValueStore. The game code owns the key names; this class knows none of them.
//
// The application opens the store and hands it over with Use(store.get()); Prefs never owns it. A store
// destroyed while it is current unsets itself, so later calls fall back to memory instead of dangling.
// Until a store is set (and again after Use(nullptr)) calls go to a process-local in-memory store, so unit
// tests of game code run without touching any file; that store keeps its values for the whole process
// (call DeleteAll() between tests that need a clean slate).
// Same threading rule as the store: safe from any thread, used from the main thread.
#include "engine/store/KeyValueStore.hpp"

#include <string_view>

namespace slipway {

class Prefs {
public:
    Prefs() = delete;

    // Makes `store` the current store (nullptr: the in-memory one). Returns the previous store set with
    // Use (nullptr if it was the in-memory one), so a test can put it back.
    static KeyValueStore* Use(KeyValueStore* store);
    // The store calls go to now: the one set with Use, or the in-memory one.
    static KeyValueStore& Current();
    // True while no store is set with Use.
    static bool UsingInMemory();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    // Called by ~KeyValueStore: if `store` is current, Prefs falls back to the in-memory store.
    static void Forget(const KeyValueStore* store);

    // For tests and tools; the game never removes a key.
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
};

}  // namespace slipway
