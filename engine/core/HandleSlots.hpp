#pragma once
// Generation-checked slots that back every safe reference to a scene object or component: one set per
// engine context (HandleTable is the static view over the current one). A slot is freed when its target
// is deleted; the generation bump makes old handles read as empty.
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

class HandleSlots {
public:
    Handle Allocate(void* target);
    void Release(Handle h);
    void* Resolve(Handle h) const {
        if (h.index == 0 || h.index >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }
    size_t LiveCount() const { return m_live; }
    // The generation new slots start at (the context sets it before any handle is made).
    void SetFirstGeneration(uint32_t generation) { m_firstGeneration = generation == 0 ? 1 : generation; }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    std::vector<Slot> m_slots = std::vector<Slot>(1);  // slot 0 reserved for "no target"
    uint32_t m_freeHead = 0;
    size_t m_live = 0;
    uint32_t m_firstGeneration = 1;
};

}  // namespace slipway
