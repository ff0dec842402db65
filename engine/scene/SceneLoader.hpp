#pragma once
// SceneLoader: turns a parsed scene or prefab into live objects. Trees are built detached, every
// reference is resolved, and only then are the roots adopted into the world, so Awake already sees
// its references. Errors never stop the load: the broken value keeps its default.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/LoadReport.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace slipway {

class SceneLoader {
public:
    // Builds a scene document's root objects into the world (they wake inside the call).
    static std::vector<Object*> Instantiate(World& world, const SceneDocument& doc, LoadReport& report);
    // Builds one prefab (loaded from content) under `parent`, or as a root.
    static Object* InstantiatePrefab(World& world, const std::string& prefabPath, Object* parent,
                                     LoadReport& report);
    // Loads scene JSON text (tests, tools); `label` names it in errors.
    static std::vector<Object*> LoadFromString(World& world, const std::string& text,
                                               const std::string& label, LoadReport& report);
    // Builds everything, resolves references, then throws the result away: no component code runs.
    static void Check(World& scratch, const SceneDocument& doc, LoadReport& report);
};

}  // namespace slipway
