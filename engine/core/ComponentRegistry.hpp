#pragma once
// The one registry of component types: name, factory, designer-set fields and bindable methods.
// Scene files, template copies, event bindings, named messages and the inspector all read it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"

namespace slipway {

struct MethodInfo {
    std::string name;
    EventArg::Kind arg = EventArg::Kind::None;
    void (*invoke)(Component&, const EventArg&) = nullptr;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Stays null for a type without a default constructor, so test it before calling.
    std::unique_ptr<Component> (*create)() = nullptr;
    ValueType fields;  // kind Struct; the component itself is the owner
    std::vector<MethodInfo> methods;
    const ComponentType* base = nullptr;  // registered base type whose fields/methods are inherited

    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Every field including inherited ones, base first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

namespace detail {
template <typename A>
struct ArgOf;
template <>
struct ArgOf<int> {
    static constexpr auto kind = EventArg::Kind::Int;
    static int Get(const EventArg& a) { return a.intValue; }
};
template <>
struct ArgOf<float> {
    static constexpr auto kind = EventArg::Kind::Float;
    static float Get(const EventArg& a) { return a.floatValue; }
};
template <>
struct ArgOf<bool> {
    static constexpr auto kind = EventArg::Kind::Bool;
    static bool Get(const EventArg& a) { return a.boolValue; }
};
template <>
struct ArgOf<std::string> {
    static constexpr auto kind = EventArg::Kind::String;
    static const std::string& Get(const EventArg& a) { return a.stringValue; }
};
template <>
struct ArgOf<Object*> {
    static constexpr auto kind = EventArg::Kind::Object;
    static Object* Get(const EventArg& a) { return a.objectValue.Get(); }
};
template <>
struct ArgOf<Color> {
    static constexpr auto kind = EventArg::Kind::Color;
    static Color Get(const EventArg& a) { return a.colorValue; }
};
template <>
struct ArgOf<Ref<Object>> {
    static constexpr auto kind = EventArg::Kind::Object;
    static Ref<Object> Get(const EventArg& a) { return a.objectValue; }
};

template <typename F>
struct MethodTraits;
template <typename C, typename R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr bool kHasArg = false;
};
template <typename C, typename R, typename A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    static constexpr bool kHasArg = true;
    using Arg = std::remove_cvref_t<A>;
};
}  // namespace detail

template <typename T>
class ComponentBuilder : public TypeBuilder<T> {
public:
    ComponentBuilder(ComponentType& type) : TypeBuilder<T>(type.fields), m_ctype(type) {}

    // b.Method<&T::ChangeTask>("ChangeTask"): callable from event bindings, messages and Invoke.
    template <auto Fn>
    ComponentBuilder& Method(std::string name) {
        using Traits = detail::MethodTraits<decltype(Fn)>;
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (Traits::kHasArg) {
            using A = typename Traits::Arg;
            m.arg = detail::ArgOf<A>::kind;
            m.invoke = [](Component& c, const EventArg& a) {
                (static_cast<T&>(c).*Fn)(detail::ArgOf<A>::Get(a));
            };
        } else {
            m.invoke = [](Component& c, const EventArg&) { (static_cast<T&>(c).*Fn)(); };
        }
        m_ctype.methods.push_back(std::move(m));
        return *this;
    }

private:
    ComponentType& m_ctype;
};

#define SLIPWAY_METHOD(builder, method) \
    ((builder).template Method<&std::remove_reference_t<decltype(builder)>::Owner::method>(#method))

class ComponentRegistry {
public:
    // Registers T under `name`. T may declare `static void Reflect(ComponentBuilder<T>&)`; pass the
    // registered base type as Base to inherit its fields and methods. Registering twice is harmless.
    template <typename T, typename Base = void>
    static const ComponentType& Register(std::string name) {
        if (const ComponentType* existing = Find(typeid(T))) return *existing;
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = typeid(T);
        type->fields.kind = ValueKind::Struct;
        type->fields.name = type->name;
        if constexpr (std::is_default_constructible_v<T>)
            type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (!std::is_void_v<Base>) type->base = Find(typeid(Base));
        if constexpr (requires(ComponentBuilder<T> & b) { T::Reflect(b); }) {
            ComponentBuilder<T> b(*type);
            T::Reflect(b);
        }
        return Add(std::move(type));
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

private:
    static const ComponentType& Add(std::unique_ptr<ComponentType> type);
};

}  // namespace slipway
