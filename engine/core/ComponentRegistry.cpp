/*
 * Holds the single process-wide table of component descriptions and answers lookups by name, by
 * C++ type or as a full list. The list owns each description and both maps point at the same
 * objects, so a returned pointer stays good as long as the table does. Nothing here removes an
 * entry.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <map>
#include <unordered_map>

namespace slipway {
namespace {
struct RegistryState {
    std::vector<std::unique_ptr<ComponentType>> types;
    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
RegistryState& State() {
    static RegistryState s;
    return s;
}
}  // namespace

// Looks at this type's own methods only; Event::Invoke walks base itself to reach inherited ones.
const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

void ComponentType::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (auto& f : fields.fields) fn(f);
}

// Starts at the most derived type, so a field redeclared there hides the base's, though
// ForEachField still visits both.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (const FieldInfo* f = t->fields.FindField(fieldName)) return f;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& s = State();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& s = State();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& t : State().types) out.push_back(t.get());
    return out;
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto& s = State();
    const ComponentType* raw = type.get();
    s.byName[raw->name] = raw;
    s.byType[raw->type] = raw;
    s.types.push_back(std::move(type));
    return *raw;
}

}  // namespace slipway
