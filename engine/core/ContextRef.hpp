#pragma once
// ContextRef<T>: a Ref<T> with one value per engine context, for the "the one X of this game" links a
// component sets when it wakes (`static inline ContextRef<GameController> instance;`). Reads and writes go
// to the current context, so a second world's controller does not take the first one's place, and a
// fresh context starts empty.
#include <cstdint>

#include "engine/core/EngineContext.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

namespace detail {
uint32_t NextContextRefIndex();
}  // namespace detail

template <typename T>
class ContextRef {
public:
    ContextRef() : m_index(detail::NextContextRefIndex()) {}
    ContextRef(const ContextRef&) = delete;
    ContextRef& operator=(const ContextRef&) = delete;

    T* Get() const { return Current().Get(); }
    T* operator->() const { return Current().operator->(); }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator Ref<T>() const { return Current(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ContextRef& operator=(T* target) {
        CurrentContext().RefSlot(m_index) = Ref<T>(target).GetHandleRaw();
        return *this;
    }
    ContextRef& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    void Reset() {
        if (Handle* h = CurrentContext().FindRefSlot(m_index)) *h = {};
    }

private:
    Ref<T> Current() const {
        const Handle* h = CurrentContext().FindRefSlot(m_index);
        return h ? Ref<T>::FromHandle(*h) : Ref<T>();
    }
    uint32_t m_index;
};

}  // namespace slipway
