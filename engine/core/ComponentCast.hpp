#pragma once
// ComponentCast<T>: dynamic_cast<T*> of a component, remembered per most-derived class.
//
// A failed dynamic_cast walks the component's class chain and compares type names as strings at each
// step (libstdc++ compares names, not addresses, so that a type seen from two libraries still matches),
// and look-ups by type fail far more often than they hit: GetComponent on an object tries each of its
// components in turn. Whole frames walk the UI tree this way (the navigator, the event system), so the
// casts were a third of a headless run's instructions. For a given most-derived class the cast always
// lands at the same offset (or never lands), so each T keeps a small table from the class's type_info
// to that offset; a hit is one load and a compare, a miss asks dynamic_cast and fills the slot.
//
// Slots are single 64-bit words written and read atomically, so threads share the tables safely (a slot
// may be overwritten by another class that maps to it, which only costs a dynamic_cast next time).
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.hpp"

namespace slipway {

namespace component_cast_detail {

constexpr std::size_t kSlots = 32;
// A slot holds the type_info's address (below 2^48 on the platforms we run on) in the high 48 bits and
// the offset + 1 in the low 16 (0: the class has no T in it).
constexpr int kOffsetBits = 16;
constexpr std::ptrdiff_t kMaxOffset = (std::ptrdiff_t(1) << (kOffsetBits - 1)) - 1;

// Out of line on purpose: inlined into some callers, g++ 12 (-O2) evaluated `&typeid(*c)` as the
// static type's type_info, keying every class as Component; through a call it always reads the object.
[[gnu::noinline]] inline const std::type_info& DynamicType(const Component& c) {
    return typeid(c);
}

inline std::size_t SlotOf(std::uintptr_t type) {
    return (type >> 4) % kSlots;
}

template <typename T>
std::atomic<std::uint64_t>* Table() {
    static std::atomic<std::uint64_t> table[kSlots] = {};
    return table;
}

}  // namespace component_cast_detail

template <typename T>
T* ComponentCast(Component* c) {
    namespace d = component_cast_detail;
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const auto type = reinterpret_cast<std::uintptr_t>(&d::DynamicType(*c));
        std::atomic<std::uint64_t>& slot = d::Table<T>()[d::SlotOf(type)];
        const std::uint64_t entry = slot.load(std::memory_order_relaxed);
        if ((entry >> d::kOffsetBits) == type) {  // empty slots are 0, never a type's address
            const std::uint64_t stored = entry & ((std::uint64_t(1) << d::kOffsetBits) - 1);
            T* const t = stored == 0 ? nullptr
                                      : reinterpret_cast<T*>(reinterpret_cast<char*>(c) +
                                                             (std::ptrdiff_t(stored) - 1 - d::kMaxOffset));
            assert(t == dynamic_cast<T*>(c) && "ComponentCast remembered a wrong cast");
            return t;
        }
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(const_cast<std::remove_const_t<T>*>(t)) -
                                              reinterpret_cast<char*>(c)
                                        : 0;
        // Classes whose address or offset does not fit a slot are simply never remembered.
        if (type >> (64 - d::kOffsetBits) == 0 && offset >= -d::kMaxOffset && offset < d::kMaxOffset)
            slot.store((std::uint64_t(type) << d::kOffsetBits) |
                           (t ? std::uint64_t(offset + d::kMaxOffset + 1) : 0u),
                       std::memory_order_relaxed);
        return t;
    }
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace slipway
