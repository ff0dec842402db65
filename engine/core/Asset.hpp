#pragma once
// Asset<T>: a field that names a content file (texture, mesh, clip...) and holds it once loaded.
// Loaders are registered per asset type name by the module that owns the type.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace slipway {

class AssetLoaders {
public:
    // A loader gets a content-relative path; it returns null (after logging why) when it cannot load.
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;
    static void Register(std::string_view typeName, Loader loader);
    static bool Has(std::string_view typeName);
    // Loads (or returns the cached) asset; null when missing or no loader exists.
    static std::shared_ptr<void> Load(std::string_view typeName, const std::string& path);
    static void ClearCache();
};

template <typename T>
struct Asset {
    std::string path;
    std::shared_ptr<T> value;

    T* Get() const { return value.get(); }
    T* operator->() const { return value.get(); }
    explicit operator bool() const { return value != nullptr; }
    bool operator==(const Asset& o) const { return value == o.value && path == o.path; }
    // Type name used by loaders; T must declare `static constexpr const char* kAssetType`.
    static constexpr const char* TypeName() { return T::kAssetType; }
};

}  // namespace slipway
