#pragma once
// Ref<T>: a safe, non-owning reference to a scene object or component. It reads as empty once the
// target has been destroyed; "exists" in game code means "the reference is not empty".
#include <type_traits>

#include "engine/core/Handle.hpp"

namespace slipway {

class Object;
class Component;

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) m_handle = target->GetHandle();
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : m_handle(other.GetHandleRaw()) {}

    T* Get() const {
        void* p = HandleTable::Resolve(m_handle);
        if constexpr (std::is_same_v<T, Object>) {
            return static_cast<Object*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { m_handle = {}; }
    Handle GetHandleRaw() const { return m_handle; }
    static Ref FromHandle(Handle h) {
        Ref r;
        r.m_handle = h;
        return r;
    }

private:
    Handle m_handle;
};

}  // namespace slipway
