#include "engine/core/Asset.hpp"

#include "engine/core/EngineContext.hpp"

#include <map>
#include <mutex>

namespace slipway {
namespace {
// The loaders are the process's (modules register them as they are linked in); what they loaded is cached
// per engine context.
struct AssetState {
    std::mutex mutex;
    std::map<std::string, AssetLoaders::Loader, std::less<>> loaders;
};
AssetState& State() {
    static AssetState s;
    return s;
}
struct AssetCache : ContextState {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<void>, std::less<>> entries;
};
AssetCache& Cache() {
    return CurrentContext().State<AssetCache>();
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
    AssetCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.entries.find(key); it != cache.entries.end()) {
            if (auto live = it->second.lock()) return live;
        }
    }
    {
        std::lock_guard lock(State().mutex);
        auto& s = State();
        auto it = s.loaders.find(typeName);
        if (it == s.loaders.end()) return nullptr;
        loader = it->second;
    }
    std::shared_ptr<void> loaded = loader(path);
    if (loaded) {
        std::lock_guard lock(cache.mutex);
        cache.entries[key] = loaded;
    }
    return loaded;
}

void AssetLoaders::ClearCache() {
    AssetCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.entries.clear();
}

}  // namespace slipway
