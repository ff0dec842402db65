/*
 * Maps type names to loaders, and type-and-path keys to loaded assets. The cache holds weak
 * pointers, so it keeps no asset alive, and one mutex guards both maps.
 */
#include "engine/core/Asset.hpp"

#include <map>
#include <mutex>

namespace slipway {
namespace {
struct AssetState {
    std::mutex mutex;
    std::map<std::string, AssetLoaders::Loader, std::less<>> loaders;
    std::map<std::string, std::weak_ptr<void>, std::less<>> cache;
};
AssetState& State() {
    static AssetState s;
    return s;
}
}  // namespace

void AssetLoaders::Register(std::string_view typeName, Loader loader) {
    std::lock_guard lock(State().mutex);
    State().loaders[std::string(typeName)] = std::move(loader);
}

bool AssetLoaders::Has(std::string_view typeName) {
    std::lock_guard lock(State().mutex);
    return State().loaders.count(typeName) != 0;
}

std::shared_ptr<void> AssetLoaders::Load(std::string_view typeName, const std::string& path) {
    Loader loader;
    std::string key = std::string(typeName) + ":" + path;
    {
        std::lock_guard lock(State().mutex);
        auto& s = State();
        if (auto it = s.cache.find(key); it != s.cache.end()) {
            if (auto live = it->second.lock()) return live;
        }
        auto it = s.loaders.find(typeName);
        if (it == s.loaders.end()) return nullptr;
        loader = it->second;
    }
    // The copied loader runs without the lock, so it may call Load itself. Two threads may
    // therefore load the same path at once; the later store stays cached.
    std::shared_ptr<void> loaded = loader(path);
    if (loaded) {
        std::lock_guard lock(State().mutex);
        State().cache[key] = loaded;
    }
    return loaded;
}

void AssetLoaders::ClearCache() {
    std::lock_guard lock(State().mutex);
    // Assets in use stay alive, but the next Load of their path makes a second copy.
    State().cache.clear();
}

}  // namespace slipway
