/*
 * Looks up names in a ValueType and uses the same description to copy values and redirect the
 * references inside them. CopyFields copies each field whole, then hands the copy to RemapRefs,
 * which recurses through structs, lists and events until it reaches handles.
 */
#include "engine/core/TypeInfo.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace slipway {

const FieldInfo* ValueType::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// On failure `out` is left untouched, so a caller's default survives.
bool ValueType::EnumFromName(std::string_view text, int& out) const {
    for (auto& e : enumValues)
        if (e.name == text) {
            out = e.value;
            return true;
        }
    return false;
}

// The returned pointer belongs to this type's table; if two names share a value, the first listed
// wins.
const char* ValueType::EnumName(int value) const {
    for (auto& e : enumValues)
        if (e.value == value) return e.name.c_str();
    return nullptr;
}

void RemapRefs(const ValueType& type, void* value, const RefRemapper& remap) {
    switch (type.kind) {
        case ValueKind::ObjectRef: {
            auto* r = static_cast<Ref<Object>*>(value);
            *r = Ref<Object>::FromHandle(remap.RemapObject(r->GetHandleRaw()));
            break;
        }
        case ValueKind::ComponentRef: {
            // Every Ref<T> has the same layout: one handle.
            auto* r = static_cast<Ref<Component>*>(value);
            *r = Ref<Component>::FromHandle(remap.RemapComponent(r->GetHandleRaw()));
            break;
        }
        case ValueKind::Struct:
            // `access` turns the struct's address into the field's address, so nesting can go to
            // any depth.
            for (auto& f : type.fields) RemapRefs(*f.type, f.access(value), remap);
            break;
        case ValueKind::List: {
            const size_t n = type.listSize(value);
            for (size_t i = 0; i < n; ++i) RemapRefs(*type.element, type.listAt(value, i), remap);
            break;
        }
        case ValueKind::Event: {
            auto* e = static_cast<Event*>(value);
            for (auto& call : e->calls) {
                call.target = Ref<Object>::FromHandle(remap.RemapObject(call.target.GetHandleRaw()));
                // objectValue is remapped only when the argument is of the object kind.
                if (call.arg.kind == EventArg::Kind::Object)
                    call.arg.objectValue =
                        Ref<Object>::FromHandle(remap.RemapObject(call.arg.objectValue.GetHandleRaw()));
            }
            break;
        }
        default:
            break;
    }
}

void CopyFields(const ValueType& type, void* dst, const void* src, const RefRemapper* remap) {
    for (auto& f : type.fields) {
        void* d = f.access(dst);
        const void* s = f.access(const_cast<void*>(src));
        // Remapping works on the destination afterwards, so the source stays unchanged. A null
        // `remap` keeps references as copied.
        f.type->copy(d, s);
        if (remap) RemapRefs(*f.type, d, *remap);
    }
}

}  // namespace slipway
