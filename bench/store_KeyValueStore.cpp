// KeyValueStore costs: cached reads (the per-frame path: no SQL, no allocation), durable writes (one
// commit and one fsync each), skipped unchanged writes, and opening a store of game size.
#include "engine/store/KeyValueStore.hpp"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

using slipway::KeyValueStore;

// Owns one fresh directory and deletes it with its contents, so it cannot be copied: two owners
// would delete the same path. Declare it before the store, so that the store is destroyed first.
class TempStoreDir {
public:
    TempStoreDir() {
        char pattern[] = "/tmp/slipway-bench-store-XXXXXX";
        // mkdtemp fills in the X characters in place and returns null on failure. The path then
        // stays empty and the destructor removes nothing.
        if (const char* made = ::mkdtemp(pattern)) m_path = made;
    }
    ~TempStoreDir() {
        // With an error code, remove_all reports file system errors instead of throwing, which
        // would end the program from a destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempStoreDir(const TempStoreDir&) = delete;
    TempStoreDir& operator=(const TempStoreDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The game's stored keys for nine levels: about thirty.
void FillLikeTheGame(KeyValueStore& store) {
    store.SetInt("LevelsUnlocked", 9);
    store.SetInt("PlayerCash", 45000);
    store.SetInt("isUserConsent", 1);
    store.SetInt("UserConsent", 1);
    store.SetFloat("SoundVolume", 1.0f);
    store.SetFloat("MusicVolume", 0.5f);
    // Two keys per level on top of the six above: 6 + 2 * 9 = 24 keys.
    for (int level = 1; level <= 9; ++level) {
        store.SetInt("StarLevel" + std::to_string(level), 3);
        store.SetInt("levelTimeValue" + std::to_string(level), 100 + level);
    }
}

void BM_StoreGetFloatCached(benchmark::State& state) {
    TempStoreDir dir;
    auto store = KeyValueStore::Open(dir.Path());
    FillLikeTheGame(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat("MusicVolume"));
}
BENCHMARK(BM_StoreGetFloatCached);

void BM_StoreHasKeyAbsent(benchmark::State& state) {
    TempStoreDir dir;
    auto store = KeyValueStore::Open(dir.Path());
    FillLikeTheGame(*store);
    // One past the last level filled in, so the lookup misses.
    for (auto _ : state) benchmark::DoNotOptimize(store->HasKey("StarLevel10"));
}
BENCHMARK(BM_StoreHasKeyAbsent);

void BM_StoreSetIntDurable(benchmark::State& state) {
    TempStoreDir dir;
    auto store = KeyValueStore::Open(dir.Path());
    FillLikeTheGame(*store);
    int value = 0;
    // The value changes each time, since repeating it would measure the skipped write instead.
    for (auto _ : state) store->SetInt("PlayerCash", ++value);
}
BENCHMARK(BM_StoreSetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_StoreSetFloatUnchanged(benchmark::State& state) {
    TempStoreDir dir;
    auto store = KeyValueStore::Open(dir.Path());
    FillLikeTheGame(*store);
    // Must equal the value stored by FillLikeTheGame, or the first call would be a real write.
    for (auto _ : state) store->SetFloat("SoundVolume", 1.0f);
}
BENCHMARK(BM_StoreSetFloatUnchanged);

void BM_StoreOpenGameSized(benchmark::State& state) {
    TempStoreDir dir;
    // The temporary store is destroyed at the end of this statement, before the timed opens begin.
    FillLikeTheGame(*KeyValueStore::Open(dir.Path()));
    // Each opened store is also destroyed within the iteration, so the time covers both.
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::Open(dir.Path()));
}
BENCHMARK(BM_StoreOpenGameSized)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
