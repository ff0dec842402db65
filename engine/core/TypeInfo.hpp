#pragma once
// Reflection of the values that content can set: each field of a component or data struct has a
// ValueType that says how to read, write, copy and walk it. The scene loader, template copies and the
// debug inspector all work from this one description.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Event;
class ValueEvent;
struct ValueType;

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    Struct,
    List,
    Event
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    void* (*access)(void* owner) = nullptr;  // address of the field inside its owner
    // Numbers read from content into this field (an int or float, or the elements of a list of them) must
    // lie within [min, max]; a value outside is an error and the field keeps its default. Without a range,
    // an int takes the int range and a float any finite float.
    bool hasRange = false;
    double min = 0.0, max = 0.0;
};

struct EnumValue {
    std::string name;
    int value;
};

struct ValueType {
    ValueKind kind = ValueKind::Int;
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;

    std::vector<EnumValue> enumValues;   // Enum: name/value pairs
    std::vector<FieldInfo> fields;       // Struct
    const ValueType* element = nullptr;  // List
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // ComponentRef: the referenced component type, checked when a reference is resolved.
    std::type_index refType = typeid(void);
    bool (*refAccepts)(const Component*) = nullptr;
    // Event: calls without a fixed argument get the event's value (ValueEvent).
    bool dynamicArgument = false;
    // Asset: the loader type name, and type-erased access to the Asset<T> value.
    std::string assetType;
    void (*assetSet)(void* asset, const std::string& path, std::shared_ptr<void> value) = nullptr;
    const std::string& (*assetPath)(const void* asset) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Enum helpers; false when the name/value is not one of the enumeration's.
    bool EnumFromName(std::string_view text, int& out) const;
    const char* EnumName(int value) const;
};

// Specialise to name an enumeration's values for content files:
//   template <> struct EnumNames<PlayerName> { static std::vector<EnumValue> Get() { return {...}; } };
template <typename E>
struct EnumNames;

// The name of an enumeration value from its EnumNames table (so each name is written once beside its
// value), or "?" for a number outside the enumeration.
template <typename E>
const char* EnumText(E value) {
    static const std::vector<EnumValue> names = EnumNames<E>::Get();
    for (const EnumValue& v : names)
        if (v.value == static_cast<int>(value)) return v.name.c_str();
    return "?";
}

template <typename T>
const ValueType* TypeOf();

namespace detail {
template <typename T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <typename T>
ValueType MakeBasic(ValueKind kind, const char* name) {
    ValueType t;
    t.kind = kind;
    t.name = name;
    t.copy = &CopyValue<T>;
    return t;
}
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsAsset : std::false_type {};
template <typename T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
template <typename T, typename = void>
struct HasReflect : std::false_type {};
template <typename T>
struct HasReflect<T, std::void_t<decltype(&T::Reflect)>> : std::true_type {};
}  // namespace detail

// Builds the field list of a struct or component: `static void Reflect(TypeBuilder<T>& b)` calls
// b.Field<&T::member>("name") (or SLIPWAY_FIELD(b, member)) for every designer-set field.
template <typename T>
class TypeBuilder {
public:
    using Owner = T;
    explicit TypeBuilder(ValueType& type) : m_type(type) {}

    template <auto Member>
    TypeBuilder& Field(std::string name) {
        using F = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
        FieldInfo field;
        field.name = std::move(name);
        field.type = TypeOf<F>();
        field.access = &Access<Member>;
        m_type.fields.push_back(std::move(field));
        return *this;
    }
    // SLIPWAY_FIELD(b, levelTime).Range(1, 86400): the range of the field just added.
    TypeBuilder& Range(double min, double max) {
        FieldInfo& f = m_type.fields.back();
        f.hasRange = true;
        f.min = min;
        f.max = max;
        return *this;
    }
    ValueType& Type() { return m_type; }

private:
    template <auto Member>
    static void* Access(void* owner) {
        return &(static_cast<T*>(owner)->*Member);
    }
    ValueType& m_type;
};

#define SLIPWAY_FIELD(builder, member) \
    ((builder).template Field<&std::remove_reference_t<decltype(builder)>::Owner::member>(#member))

template <typename T>
const ValueType* TypeOf() {
    using namespace detail;
    static const ValueType type = [] {
        if constexpr (std::is_same_v<T, bool>)
            return MakeBasic<T>(ValueKind::Bool, "bool");
        else if constexpr (std::is_same_v<T, int>)
            return MakeBasic<T>(ValueKind::Int, "int");
        else if constexpr (std::is_same_v<T, float>)
            return MakeBasic<T>(ValueKind::Float, "float");
        else if constexpr (std::is_same_v<T, std::string>)
            return MakeBasic<T>(ValueKind::String, "string");
        else if constexpr (std::is_same_v<T, Vec2>)
            return MakeBasic<T>(ValueKind::Vector2, "vec2");
        else if constexpr (std::is_same_v<T, Vec3>)
            return MakeBasic<T>(ValueKind::Vector3, "vec3");
        else if constexpr (std::is_same_v<T, Vec4>)
            return MakeBasic<T>(ValueKind::Vector4, "vec4");
        else if constexpr (std::is_same_v<T, Quat>)
            return MakeBasic<T>(ValueKind::Quaternion, "quat");
        else if constexpr (std::is_same_v<T, Color>)
            return MakeBasic<T>(ValueKind::Color, "color");
        else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
            ValueType t = MakeBasic<T>(ValueKind::Enum, "enum");
            t.enumValues = EnumNames<T>::Get();
            return t;
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if constexpr (std::is_same_v<Target, Object>) {
                return MakeBasic<T>(ValueKind::ObjectRef, "object");
            } else {
                ValueType t = MakeBasic<T>(ValueKind::ComponentRef, "component");
                t.refType = typeid(Target);
                t.refAccepts = [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
                return t;
            }
        } else if constexpr (IsAsset<T>::value) {
            ValueType t = MakeBasic<T>(ValueKind::Asset, "asset");
            t.assetType = T::TypeName();
            t.assetSet = [](void* a, const std::string& path, std::shared_ptr<void> value) {
                auto* asset = static_cast<T*>(a);
                asset->path = path;
                asset->value = std::static_pointer_cast<typename IsAsset<T>::Target>(std::move(value));
            };
            t.assetPath = [](const void* a) -> const std::string& { return static_cast<const T*>(a)->path; };
            return t;
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            ValueType t = MakeBasic<T>(ValueKind::List, "list");
            t.element = TypeOf<E>();
            t.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
            t.listResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
            t.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
            return t;
        } else if constexpr (std::is_same_v<T, Event>) {
            return MakeBasic<T>(ValueKind::Event, "event");
        } else if constexpr (std::is_same_v<T, ValueEvent>) {
            ValueType t = MakeBasic<T>(ValueKind::Event, "value event");
            t.dynamicArgument = true;
            return t;
        } else {
            static_assert(HasReflect<T>::value,
                          "TypeOf<T>: give the struct a static Reflect(TypeBuilder<T>&)");
            ValueType t = MakeBasic<T>(ValueKind::Struct, "struct");
            TypeBuilder<T> b(t);
            T::Reflect(b);
            return t;
        }
    }();
    return &type;
}

// Copies `src` into `dst` field by field (both of `type`), then calls `remap` on every object and
// component reference in the copy so template copies can point at their own clones.
struct RefRemapper {
    virtual ~RefRemapper() = default;
    virtual Handle RemapObject(Handle h) const = 0;
    virtual Handle RemapComponent(Handle h) const = 0;
};
void CopyFields(const ValueType& type, void* dst, const void* src, const RefRemapper* remap);
void RemapRefs(const ValueType& type, void* value, const RefRemapper& remap);

}  // namespace slipway
