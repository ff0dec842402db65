#include "engine/scene/SceneLoader.hpp"

#include "engine/scene/SceneBuilder.hpp"

namespace slipway {

std::vector<Object*> SceneLoader::Instantiate(World& world, const SceneDocument& doc, LoadReport& report) {
    SceneBuilder builder(world, doc, report);
    auto roots = builder.BuildRoots();
    builder.ResolveReferences();
    std::vector<Object*> out;
    const auto& survive = builder.SurviveFlags();
    for (size_t i = 0; i < roots.size(); ++i) {
        Object& o = world.Adopt(std::move(roots[i]));
        if (i < survive.size() && survive[i]) world.DontDestroyOnLoad(o);
        out.push_back(&o);
    }
    return out;
}

Object* SceneLoader::InstantiatePrefab(World& world, const std::string& prefabPath, Object* parent, LoadReport& report) {
    auto doc = SceneDocument::Load(prefabPath, report);
    if (!doc) return nullptr;
    SceneBuilder builder(world, *doc, report);
    auto roots = builder.BuildRoots();
    if (roots.empty()) return nullptr;
    builder.ResolveReferences();
    return &world.Adopt(std::move(roots.front()), parent);
}

std::vector<Object*> SceneLoader::LoadFromString(World& world, const std::string& text, const std::string& label,
                                                 LoadReport& report) {
    auto doc = SceneDocument::FromString(text, label, report);
    if (!doc) return {};
    return Instantiate(world, *doc, report);
}

void SceneLoader::Check(World& scratch, const SceneDocument& doc, LoadReport& report) {
    SceneBuilder builder(scratch, doc, report);
    auto roots = builder.BuildRoots();
    builder.ResolveReferences();
    // Detached trees never woke, so freeing them runs no component code.
}

}  // namespace slipway
