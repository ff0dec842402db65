#include "engine/scene/SceneBuilder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Event.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneBuilderDetail.hpp"

namespace slipway {
using nlohmann::json;
using scene_detail::Describe;
using scene_detail::Escape;
using scene_detail::kFloatMax;
using scene_detail::ReadFloats;

Object* SceneBuilder::ResolveObject(const json& j, Scope& scope, Object* context, const std::string& file,
                                    const std::string& pointer) {
    if (auto it = j.find("ref"); it != j.end()) {
        if (!it->is_string()) {
            Error(file, pointer + "/ref", "expected an id string");
            return nullptr;
        }
        const std::string id = it->get<std::string>();
        if (auto o = scope.objects.find(id); o != scope.objects.end()) return o->second;
        if (auto c = scope.components.find(id); c != scope.components.end()) return &c->second->GetObject();
        Error(file, pointer,
              fmt::format("dangling reference: no object or component with id '{}' in this file", id));
        return nullptr;
    }
    auto pathIt = j.find("path");
    if (pathIt == j.end()) {
        Error(file, pointer, "expected a reference {\"ref\": id} or {\"path\": \"A/B\"}");
        return nullptr;
    }
    const json& pj = *pathIt;
    if (!pj.is_string()) {
        Error(file, pointer + "/path", "expected a path string");
        return nullptr;
    }
    std::string path = pj.get<std::string>();
    Object* found = nullptr;
    if (!path.empty() && path[0] == '/') {
        std::string_view rest(path);
        rest.remove_prefix(1);
        const size_t slash = rest.find('/');
        const std::string_view rootName = rest.substr(0, slash);
        for (Object* r : m_builtRoots) {
            if (r->name() != rootName) continue;
            found = slash == std::string_view::npos ? r : r->Find(rest.substr(slash + 1));
            if (found) break;
        }
        if (!found) found = m_world.FindByPath(path);
    } else if (context) {
        Object* cur = context;
        std::string_view rest(path);
        while (cur && rest.substr(0, 2) == "..") {
            cur = cur->parent();
            rest.remove_prefix(rest.size() >= 3 ? 3 : 2);
        }
        found = cur ? (rest.empty() ? cur : cur->Find(rest)) : nullptr;
    }
    if (!found) Error(file, pointer, fmt::format("dangling reference: no object at path '{}'", path));
    return found;
}

void SceneBuilder::ResolveReferences() {
    for (Fixup& f : m_fixups) {
        Object* context = f.context ? f.context : (f.component ? &f.component->GetObject() : nullptr);
        if (f.type->kind == ValueKind::ObjectRef) {
            if (Object* o = ResolveObject(f.value, *f.scope, context, f.file, f.pointer))
                *static_cast<Ref<Object>*>(f.address) = Ref<Object>(o);
            continue;
        }
        Component* target = nullptr;
        if (auto it = f.value.find("ref"); it != f.value.end() && it->is_string()) {
            if (auto c = f.scope->components.find(it->get<std::string>()); c != f.scope->components.end()) {
                target = c->second;
                if (!f.type->refAccepts(target)) {
                    Error(f.file, f.pointer,
                          fmt::format("component '{}' is a {}, not the kind this field takes",
                                      it->get<std::string>(), target->TypeName()));
                    continue;
                }
            }
        }
        if (!target) {
            Object* o = ResolveObject(f.value, *f.scope, context, f.file, f.pointer);
            if (!o) continue;
            for (size_t i = 0; i < o->componentCount() && !target; ++i)
                if (f.type->refAccepts(o->GetComponentAt(i))) target = o->GetComponentAt(i);
            if (!target) {
                Error(f.file, f.pointer,
                      fmt::format("object '{}' has no component of the kind this field takes", o->name()));
                continue;
            }
        }
        *static_cast<Ref<Component>*>(f.address) = Ref<Component>(target);
    }
    for (EventFixup& f : m_eventFixups) {
        Object* context = f.context ? f.context : (f.component ? &f.component->GetObject() : nullptr);
        if (!f.target.is_object()) {
            Error(f.file, f.pointer + "/target", "expected a reference {\"ref\": id} or {\"path\": ...}");
            continue;
        }
        Object* target = ResolveObject(f.target, *f.scope, context, f.file, f.pointer + "/target");
        if (!target) continue;
        f.call->target = Ref<Object>(target);
        const json& a = f.arg;
        EventArg& arg = f.call->arg;
        if (a.is_null())
            arg.kind = EventArg::Kind::None;
        else if (a.is_boolean())
            arg = EventArg{EventArg::Kind::Bool, 0, 0, a.get<bool>(), {}, {}};
        else if (const auto n = ContentJson::Integer(a, INT32_MIN, INT32_MAX))
            arg = EventArg{EventArg::Kind::Int, int(*n), float(*n), false, {}, {}};
        else if (const auto x = ContentJson::Number(a, -kFloatMax, kFloatMax);
                 x && !a.is_number_integer() && !a.is_number_unsigned())
            arg = EventArg{EventArg::Kind::Float, 0, float(*x), false, {}, {}};
        else if (a.is_number())
            Error(f.file, f.pointer + "/arg",
                  fmt::format("expected an int or a finite float argument, got {}", Describe(a)));
        else if (a.is_string())
            arg = EventArg{EventArg::Kind::String, 0, 0, false, a.get<std::string>(), {}};
        else if (a.is_object()) {
            Object* o = ResolveObject(a, *f.scope, context, f.file, f.pointer + "/arg");
            arg.kind = EventArg::Kind::Object;
            arg.objectValue = Ref<Object>(o);
        } else {
            Error(f.file, f.pointer + "/arg", "expected an int, float, bool, string or reference");
        }
        // Check the method exists now, so content errors show at load and in --validate.
        if (f.call->component == "Object") {
            if (f.call->method != "SetActive" || arg.kind != EventArg::Kind::Bool)
                Error(f.file, f.pointer + "/method", "objects only bind SetActive with a true/false arg");
            continue;
        }
        const ComponentType* t = ComponentRegistry::Find(f.call->component);
        if (!t) {
            Error(f.file, f.pointer + "/component",
                  fmt::format("unknown component type '{}'", f.call->component));
            continue;
        }
        const MethodInfo* m = nullptr;
        for (const ComponentType* x = t; x && !m; x = x->base) m = x->FindMethod(f.call->method);
        if (!m) {
            Error(f.file, f.pointer + "/method",
                  fmt::format("{} has no bindable method '{}'", t->name, f.call->method));
            continue;
        }
        // An int given where a float is taken is fine.
        if (m->arg == EventArg::Kind::Float && arg.kind == EventArg::Kind::Int) {
            arg.kind = EventArg::Kind::Float;
            arg.floatValue = float(arg.intValue);
        }
        const bool takesValue = m->arg == EventArg::Kind::Float || m->arg == EventArg::Kind::Int ||
                                m->arg == EventArg::Kind::Bool;
        if (m->arg != arg.kind && !(f.dynamicArgument && arg.kind == EventArg::Kind::None && takesValue))
            Error(f.file, f.pointer + "/arg",
                  fmt::format("{}.{} takes a different argument", t->name, m->name));
        if (!target->GetComponentByTypeName(f.call->component))
            Error(f.file, f.pointer + "/target",
                  fmt::format("target '{}' has no {}", target->name(), f.call->component));
    }
}

}  // namespace slipway
