#pragma once
// Generation-checked slots that back every safe reference to a scene object or component.
// A slot is freed when its target is deleted; the generation bump makes old handles read as empty.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace slipway {

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class HandleTable {
public:
    static Handle Allocate(void* target);
    static void Release(Handle h);
    static void* Resolve(Handle h) {
        auto& slots = Slots();
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static std::vector<Slot>& Slots();
};

}  // namespace slipway
