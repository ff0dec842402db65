#include "engine/scene/SceneBuilder.hpp"

#include "engine/content/ContentJson.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Event.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/ModelSource.hpp"
#include "engine/scene/SceneBuilderDetail.hpp"

namespace slipway {
using nlohmann::json;

namespace scene_detail {
std::string Describe(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}
std::string Escape(const std::string& key) {
    return ContentJson::Child("", key).substr(1);  // the content reader's escaping, without its leading '/'
}
}  // namespace scene_detail
using scene_detail::Describe;
using scene_detail::Escape;
using scene_detail::kFloatMax;
using scene_detail::ReadFloats;

namespace {
const char* const kObjectKeys[] = {"id",       "name",     "tag",       "layer",   "active",
                                   "position", "rotation", "scale",     "survive", "components",
                                   "children", "prefab",   "overrides", "model"};
}  // namespace

SceneBuilder::~SceneBuilder() = default;

SceneBuilder::SceneBuilder(World& world, const SceneDocument& doc, LoadReport& report)
    : m_world(world), m_doc(doc), m_report(report) {}

void SceneBuilder::Error(const std::string& file, const std::string& pointer, std::string message) {
    m_report.Add(file, pointer, std::move(message));
}

std::vector<std::unique_ptr<Object>> SceneBuilder::BuildRoots() {
    std::vector<std::unique_ptr<Object>> roots;
    Scope& scope = m_scopes.emplace_back();
    scope.file = m_doc.path;
    const json& j = m_doc.Root();
    if (j.contains("objects")) {
        const json& list = j["objects"];
        if (!list.is_array()) {
            Error(m_doc.path, "/objects", "expected an array of objects");
            return roots;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ptr = "/objects/" + std::to_string(i);
            if (auto o = BuildObject(list[i], ptr, scope)) {
                m_builtRoots.push_back(o.get());
                const auto survive = list[i].find("survive");
                m_survive.push_back(survive != list[i].end() && survive->is_boolean() &&
                                    survive->get<bool>());
                roots.push_back(std::move(o));
            }
        }
    } else if (j.contains("root")) {
        if (auto o = BuildObject(j["root"], "/root", scope)) {
            m_builtRoots.push_back(o.get());
            m_survive.push_back(false);
            roots.push_back(std::move(o));
        }
    } else {
        Error(m_doc.path, "", "expected \"objects\" (a scene) or \"root\" (a prefab)");
    }
    return roots;
}

void SceneBuilder::Register(Scope& scope, const std::string& id, Object* o, Component* c,
                            const std::string& pointer) {
    if (id.empty()) return;
    if (scope.objects.count(id) || scope.components.count(id)) {
        Error(scope.file, pointer + "/id", fmt::format("id '{}' is used twice in this file", id));
        return;
    }
    std::string name = id;
    for (Scope* s = &scope; s; s = s->outer) {
        if (o) s->objects[name] = o;
        if (c) s->components[name] = c;
        if (!s->outer || s->prefix.empty()) break;
        name = s->prefix + "/" + name;
    }
}

std::unique_ptr<Object> SceneBuilder::BuildObject(const json& j, const std::string& pointer, Scope& scope) {
    // Each file is already held to ContentJson::kMaxDepth; prefabs inside prefabs could still stack up.
    if (m_depth >= kMaxObjectDepth) {
        Error(scope.file, pointer,
              fmt::format("objects nest deeper than {} levels (children and prefabs together); this one and "
                          "what is below it are left out",
                          kMaxObjectDepth));
        return nullptr;
    }
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_depth);
    if (!j.is_object()) {
        Error(scope.file, pointer, "expected an object");
        return nullptr;
    }
    if (j.contains("prefab")) return BuildInstance(j, pointer, scope);
    for (auto& [key, _] : j.items()) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            Error(scope.file, pointer + "/" + Escape(key), fmt::format("unknown object property '{}'", key));
    }
    if (j.contains("overrides"))
        Error(scope.file, pointer + "/overrides", "overrides only apply to prefab instances");
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            Error(scope.file, pointer + "/name", "expected a string");
    }
    auto obj = m_world.NewDetached(name);
    ApplyObjectProps(*obj, j, scope.file, pointer, true);
    if (auto it = j.find("id"); it != j.end()) {
        if (it->is_string())
            Register(scope, it->get<std::string>(), obj.get(), nullptr, pointer);
        else
            Error(scope.file, pointer + "/id", "expected a string");
    }
    if (auto it = j.find("components"); it != j.end())
        AddComponents(*obj, *it, pointer + "/components", scope);
    if (auto it = j.find("model"); it != j.end()) BuildModel(*obj, *it, pointer + "/model", scope);
    if (auto it = j.find("children"); it != j.end()) BuildChildren(*obj, *it, pointer + "/children", scope);
    return obj;
}

void SceneBuilder::BuildChildren(Object& parent, const json& list, const std::string& pointer, Scope& scope) {
    if (!list.is_array()) {
        Error(scope.file, pointer, "expected an array of objects");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        const std::string ptr = pointer + "/" + std::to_string(i);
        // A child named like one of the model's nodes adds to that node's object instead of making another.
        Object* node = nullptr;
        if (cj.is_object() && !cj.contains("prefab"))
            if (auto name = cj.find("name"); name != cj.end() && name->is_string())
                for (size_t c = 0; c < parent.childCount() && !node; ++c) {
                    Object* candidate = parent.GetChild(c);
                    if (m_modelMade.count(candidate) && candidate->name() == name->get<std::string>())
                        node = candidate;
                }
        if (node) {
            MergeIntoNode(*node, cj, ptr, scope);
        } else if (auto child = BuildObject(cj, ptr, scope)) {
            m_world.Adopt(std::move(child), &parent);
        }
    }
}

void SceneBuilder::MergeIntoNode(Object& node, const json& j, const std::string& pointer, Scope& scope) {
    for (auto& [key, _] : j.items()) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            Error(scope.file, pointer + "/" + Escape(key), fmt::format("unknown object property '{}'", key));
        else if (key == "model" || key == "overrides")
            Error(scope.file, pointer + "/" + Escape(key),
                  fmt::format("'{}' cannot be given to a model's node", key));
    }
    ApplyObjectProps(node, j, scope.file, pointer, true);
    if (auto it = j.find("id"); it != j.end()) {
        if (it->is_string())
            Register(scope, it->get<std::string>(), &node, nullptr, pointer);
        else
            Error(scope.file, pointer + "/id", "expected a string");
    }
    if (auto it = j.find("components"); it != j.end())
        AddComponents(node, *it, pointer + "/components", scope, true);
    if (auto it = j.find("children"); it != j.end()) BuildChildren(node, *it, pointer + "/children", scope);
}

void SceneBuilder::BuildModel(Object& owner, const json& j, const std::string& pointer, Scope& scope) {
    if (!j.is_string() || !ModelSource::IsModelPath(j.get<std::string>()) ||
        !ModelSource::Split(j.get<std::string>()).second.empty()) {
        Error(scope.file, pointer,
              fmt::format("expected a model file like \"models/x.glb\", got {}", Describe(j)));
        return;
    }
    const std::string path = j.get<std::string>();
    const ComponentType* renderer = ComponentRegistry::Find("MeshRenderer");
    std::vector<std::string> errors;
    auto tree = ModelSource::Read(path, errors);
    if (tree) m_models.push_back(tree);
    auto addRenderer = [&](Object& o, const std::string& mesh) {
        if (!renderer || !renderer->create) return;
        std::unique_ptr<Component> c = renderer->create();
        SetComponentFields(*c, *renderer, json{{"mesh", mesh}}, pointer, scope, false);
        o.AttachComponent(std::move(c));
    };
    if (!tree) {
        Error(scope.file, pointer,
              fmt::format("model '{}' could not be read ({}); a magenta box stands in", path,
                          errors.empty() ? "unknown reason" : errors.front()));
        auto box = m_world.NewDetached(path);
        addRenderer(*box, path);  // the mesh loader gives the fallback box for the unreadable file
        m_world.Adopt(std::move(box), &owner);
        return;
    }
    // The model's own problems were logged when it loaded; --validate counts them separately.
    auto build = [&](auto& self, const ModelNodeInfo& info, Object& parent) -> void {
        auto o = m_world.NewDetached(info.name);
        o->transform().SetLocalPosition(info.position);
        o->transform().SetLocalRotation(info.rotation);
        o->transform().SetLocalScale(info.scale);
        if (info.hasMesh) addRenderer(*o, path + "#" + info.name);
        m_modelMade.insert(o.get());
        Object& made = m_world.Adopt(std::move(o), &parent);
        for (const ModelNodeInfo& child : info.children) self(self, child, made);
    };
    for (const ModelNodeInfo& root : tree->roots) build(build, root, owner);
}

void SceneBuilder::ApplyObjectProps(Object& o, const json& j, const std::string& file,
                                    const std::string& pointer, bool allowStructure) {
    (void)allowStructure;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) o.SetName(it->get<std::string>());
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            o.SetTag(it->get<std::string>());
        else
            Error(file, pointer + "/tag", "expected a tag name");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string()) {
            int l = Layers::NameToLayer(it->get<std::string>());
            if (l < 0)
                Error(file, pointer + "/layer",
                      fmt::format("unknown layer '{}' (see layers.json)", it->get<std::string>()));
            else
                o.SetLayer(l);
        } else if (const auto layer = ContentJson::Integer(*it, 0, 31)) {
            o.SetLayer(int(*layer));
        } else {
            Error(file, pointer + "/layer", "expected a layer name or a number from 0 to 31");
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            o.SetActive(it->get<bool>());
        else
            Error(file, pointer + "/active", "expected true or false");
    }
    float v[4];
    if (auto it = j.find("position"); it != j.end()) {
        if (ReadFloats(*it, v, 3))
            o.transform().SetLocalPosition({v[0], v[1], v[2]});
        else
            Error(file, pointer + "/position", "expected [x, y, z]");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (ReadFloats(*it, v, 3))
            o.transform().SetLocalEulerAngles({v[0], v[1], v[2]});
        else if (ReadFloats(*it, v, 4))
            o.transform().SetLocalRotation(Quat(v[3], v[0], v[1], v[2]));
        else
            Error(file, pointer + "/rotation",
                  "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (ReadFloats(*it, v, 3))
            o.transform().SetLocalScale({v[0], v[1], v[2]});
        else if (const auto k = ContentJson::Number(*it, -kFloatMax, kFloatMax))
            o.transform().SetLocalScale(Vec3(float(*k)));
        else
            Error(file, pointer + "/scale", "expected [x, y, z]");
    }
    if (auto it = j.find("survive"); it != j.end() && !it->is_boolean())
        Error(file, pointer + "/survive", "expected true or false");
}

void SceneBuilder::AddComponents(Object& o, const json& list, const std::string& pointer, Scope& scope,
                                 bool mergeSameType) {
    if (!list.is_array()) {
        Error(scope.file, pointer, "expected an array of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        const std::string ptr = pointer + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(scope.file, ptr, "expected a component object with a \"type\" name");
            continue;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const ComponentType* t = ComponentRegistry::Find(typeName);
        if (!t || !t->create) {
            Error(scope.file, ptr + "/type", fmt::format("unknown component type '{}'", typeName));
            continue;
        }
        std::unique_ptr<Component> c;
        Component* raw = mergeSameType ? o.GetComponentByTypeName(typeName) : nullptr;
        if (!raw) {
            c = t->create();
            raw = c.get();
        }
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (it->is_boolean())
                raw->SetEnabled(it->get<bool>());
            else
                Error(scope.file, ptr + "/enabled", "expected true or false");
        }
        SetComponentFields(*raw, *t, cj, ptr, scope, true);
        if (c) o.AttachComponent(std::move(c));
        if (auto it = cj.find("id"); it != cj.end()) {
            if (it->is_string())
                Register(scope, it->get<std::string>(), nullptr, raw, ptr);
            else
                Error(scope.file, ptr + "/id", "expected a string");
        }
    }
}

void SceneBuilder::SetComponentFields(Component& c, const ComponentType& t, const json& j,
                                      const std::string& pointer, Scope& scope, bool skipReserved) {
    if (!j.is_object()) {
        Error(scope.file, pointer, "expected an object of field values");
        return;
    }
    // Context object for relative paths: the component's object, once attached. Before attaching,
    // fixups remember the component and look the object up at resolve time.
    for (auto& [key, value] : j.items()) {
        if (skipReserved && (key == "type" || key == "id" || key == "enabled")) continue;
        const FieldInfo* f = t.FindField(key);
        const std::string ptr = pointer + "/" + Escape(key);
        if (!f) {
            Error(scope.file, ptr, fmt::format("{} has no field '{}'", t.name, key));
            continue;
        }
        m_pendingContext = &c;
        m_range = f->hasRange ? f : nullptr;
        ParseValue(*f->type, f->access(static_cast<void*>(&c)), value, ptr, scope, nullptr);
        m_range = nullptr;
        m_pendingContext = nullptr;
    }
}

std::unique_ptr<Object> SceneBuilder::BuildInstance(const json& j, const std::string& pointer, Scope& outer) {
    const json& pj = j["prefab"];
    if (!pj.is_string()) {
        Error(outer.file, pointer + "/prefab", "expected a prefab path");
        return nullptr;
    }
    const std::string prefabPath = pj.get<std::string>();
    const json* prefab = m_doc.Prefab(prefabPath);
    if (!prefab) {
        Error(outer.file, pointer + "/prefab", fmt::format("prefab '{}' is not available", prefabPath));
        return nullptr;
    }
    if (std::find(m_prefabStack.begin(), m_prefabStack.end(), prefabPath) != m_prefabStack.end()) {
        Error(outer.file, pointer + "/prefab", fmt::format("prefab '{}' contains itself", prefabPath));
        return nullptr;
    }
    std::string instanceId;
    if (auto idIt = j.find("id"); idIt != j.end()) {
        if (idIt->is_string())
            instanceId = idIt->get<std::string>();
        else
            Error(outer.file, pointer + "/id", "expected a string");
    }
    Scope& inner = m_scopes.emplace_back();
    inner.file = prefabPath;
    inner.outer = &outer;
    inner.prefix = instanceId;
    m_prefabStack.push_back(prefabPath);
    auto obj = BuildObject((*prefab)["root"], "/root", inner);
    m_prefabStack.pop_back();
    if (!obj) return nullptr;

    for (auto& [key, _] : j.items()) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            Error(outer.file, pointer + "/" + Escape(key), fmt::format("unknown object property '{}'", key));
    }
    ApplyObjectProps(*obj, j, outer.file, pointer, false);
    if (!instanceId.empty()) Register(outer, instanceId, obj.get(), nullptr, pointer);

    if (auto ov = j.find("overrides"); ov != j.end()) {
        if (!ov->is_object()) {
            Error(outer.file, pointer + "/overrides", "expected an object of paths to changes");
        } else {
            for (auto& [path, change] : ov->items()) {
                const std::string optr = pointer + "/overrides/" + Escape(path);
                Object* target = path.empty() ? obj.get() : obj->Find(path);
                if (!target) {
                    Error(outer.file, optr,
                          fmt::format("prefab '{}' has no object at '{}'", prefabPath, path));
                    continue;
                }
                if (!change.is_object()) {
                    Error(outer.file, optr, "expected an object of changes");
                    continue;
                }
                ApplyObjectProps(*target, change, outer.file, optr, false);
                if (auto comps = change.find("components"); comps != change.end()) {
                    if (!comps->is_object()) {
                        Error(outer.file, optr + "/components",
                              "expected an object of component type to fields");
                        continue;
                    }
                    for (auto& [typeName, fields] : comps->items()) {
                        Component* c = target->GetComponentByTypeName(typeName);
                        if (!c || !c->Type()) {
                            Error(outer.file, optr + "/components/" + Escape(typeName),
                                  fmt::format("object '{}' has no {}", target->name(), typeName));
                            continue;
                        }
                        SetComponentFields(*c, *c->Type(), fields, optr + "/components/" + Escape(typeName),
                                           outer, false);
                    }
                }
                for (auto& [key, _] : change.items())
                    if (key != "components" && key != "active" && key != "position" && key != "rotation" &&
                        key != "scale" && key != "name" && key != "tag" && key != "layer")
                        Error(outer.file, optr + "/" + Escape(key),
                              fmt::format("'{}' cannot be overridden", key));
            }
        }
    }
    if (auto comps = j.find("components"); comps != j.end())
        AddComponents(*obj, *comps, pointer + "/components", outer);
    if (auto ch = j.find("children"); ch != j.end()) BuildChildren(*obj, *ch, pointer + "/children", outer);
    return obj;
}

}  // namespace slipway
