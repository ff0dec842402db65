#pragma once
// SceneBuilder: the loader's working state for one document: id scopes (one per file and prefab
// instance), the pending references and the detached trees being built.
#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/LoadReport.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace slipway {

struct ModelTreeInfo;

class SceneBuilder {
public:
    SceneBuilder(World& world, const SceneDocument& doc, LoadReport& report);
    ~SceneBuilder();

    // Builds the document's roots (scene "objects" or prefab "root") detached.
    std::vector<std::unique_ptr<Object>> BuildRoots();
    void ResolveReferences();
    // Roots flagged "survive" in content (by pointer order of BuildRoots).
    const std::vector<bool>& SurviveFlags() const { return m_survive; }

private:
    struct Scope {
        std::string file;
        Scope* outer = nullptr;
        std::string prefix;  // this scope's ids are "prefix/id" in the outer scope
        std::unordered_map<std::string, Object*> objects;
        std::unordered_map<std::string, Component*> components;
    };
    // References waiting for the whole document (SceneBuilder.cpp: they hold JSON values).
    struct Fixup;
    struct EventFixup;

    std::unique_ptr<Object> BuildObject(const nlohmann::json& j, const std::string& pointer, Scope& scope);
    std::unique_ptr<Object> BuildInstance(const nlohmann::json& j, const std::string& pointer, Scope& scope);
    void ApplyObjectProps(Object& o, const nlohmann::json& j, const std::string& file,
                          const std::string& pointer, bool allowStructure);
    // mergeSameType: a component whose type the object already has sets that one's fields (a model node).
    void AddComponents(Object& o, const nlohmann::json& list, const std::string& pointer, Scope& scope,
                       bool mergeSameType = false);
    void BuildChildren(Object& parent, const nlohmann::json& list, const std::string& pointer, Scope& scope);
    // "model": the file's node tree as children of `owner`, each node's mesh on a MeshRenderer.
    void BuildModel(Object& owner, const nlohmann::json& j, const std::string& pointer, Scope& scope);
    void MergeIntoNode(Object& node, const nlohmann::json& j, const std::string& pointer, Scope& scope);
    void SetComponentFields(Component& c, const ComponentType& t, const nlohmann::json& j,
                            const std::string& pointer, Scope& scope, bool skipReserved);
    void ParseValue(const ValueType& type, void* address, const nlohmann::json& j, const std::string& pointer,
                    Scope& scope, Object* context);
    void Register(Scope& scope, const std::string& id, Object* o, Component* c, const std::string& pointer);
    Object* ResolveObject(const nlohmann::json& j, Scope& scope, Object* context, const std::string& file,
                          const std::string& pointer);
    void Error(const std::string& file, const std::string& pointer, std::string message);

    World& m_world;
    const SceneDocument& m_doc;
    LoadReport& m_report;
    std::deque<Scope> m_scopes;
    std::vector<Fixup> m_fixups;
    std::vector<EventFixup> m_eventFixups;
    std::vector<Object*> m_builtRoots;
    std::vector<bool> m_survive;
    // Models read for their node trees, kept loaded until the built objects have woken and taken their
    // meshes.
    std::vector<std::shared_ptr<const ModelTreeInfo>> m_models;
    std::vector<std::string> m_prefabStack;
    Component* m_pendingContext = nullptr;
    // The field whose range holds for the numbers being read (its list elements too); null for none.
    const FieldInfo* m_range = nullptr;
    int m_depth = 0;  // objects being built, outermost first
    static constexpr int kMaxObjectDepth = 256;
    std::unordered_set<const Object*>
        m_modelMade;  // objects made from model nodes, which children merge into
};

}  // namespace slipway
