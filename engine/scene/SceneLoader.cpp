#include "engine/scene/SceneLoader.hpp"

#include "engine/scene/SceneBuilder.hpp"

namespace slipway {

namespace {
// The builder checks every value before reading it; this net turns anything it missed into a load
// error instead of an exception escaping into the frame loop.
template <typename Fn>
bool Guarded(const SceneDocument& doc, LoadReport& report, Fn&& fn) {
    // A false result means fn stopped partway, so callers drop whatever it had built. Ordinary
    // content errors only add to the report and still return true.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        report.Add(doc.path, "", std::string("could not be read: ") + e.what());
        return false;
    }
}
}  // namespace

std::vector<Object*> SceneLoader::Instantiate(World& world, const SceneDocument& doc, LoadReport& report) {
    SceneBuilder builder(world, doc, report);
    std::vector<std::unique_ptr<Object>> roots;
    if (!Guarded(doc, report, [&] {
            // The unique_ptrs keep ownership here until adoption, so an early return frees the
            // partly built trees.
            roots = builder.BuildRoots();
            builder.ResolveReferences();
        }))
        return {};
    std::vector<Object*> out;
    const auto& survive = builder.SurviveFlags();
    for (size_t i = 0; i < roots.size(); ++i) {
        Object& o = world.Adopt(std::move(roots[i]));
        // The flags match the roots by index, so this loop must keep BuildRoots' order. The size
        // test treats a root without a flag as not surviving.
        if (i < survive.size() && survive[i]) world.DontDestroyOnLoad(o);
        out.push_back(&o);
    }
    return out;
}

Object* SceneLoader::InstantiatePrefab(World& world, const std::string& prefabPath, Object* parent,
                                       LoadReport& report) {
    auto doc = SceneDocument::Load(prefabPath, report);
    if (!doc) return nullptr;
    SceneBuilder builder(world, *doc, report);
    std::vector<std::unique_ptr<Object>> roots;
    if (!Guarded(*doc, report, [&] {
            roots = builder.BuildRoots();
            builder.ResolveReferences();
        }))
        return nullptr;
    if (roots.empty()) return nullptr;
    return &world.Adopt(std::move(roots.front()), parent);
}

std::vector<Object*> SceneLoader::LoadFromString(World& world, const std::string& text,
                                                 const std::string& label, LoadReport& report) {
    auto doc = SceneDocument::FromString(text, label, report);
    if (!doc) return {};
    return Instantiate(world, *doc, report);
}

void SceneLoader::Check(World& scratch, const SceneDocument& doc, LoadReport& report) {
    SceneBuilder builder(scratch, doc, report);
    std::vector<std::unique_ptr<Object>> roots;
    // The result can be ignored because a caught exception is already in the report, which is all
    // that Check delivers.
    Guarded(doc, report, [&] {
        roots = builder.BuildRoots();
        builder.ResolveReferences();
    });
    // Detached trees never woke, so freeing them runs no component code.
}

}  // namespace slipway
