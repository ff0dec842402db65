#include "engine/core/HandleSlots.hpp"

namespace slipway {

Handle HandleSlots::Allocate(void* target) {
    uint32_t index;
    if (m_freeHead != 0) {
        index = m_freeHead;
        m_freeHead = m_slots[index].nextFree;
    } else {
        index = uint32_t(m_slots.size());
        m_slots.emplace_back();
        m_slots[index].generation = m_firstGeneration;
    }
    m_slots[index].target = target;
    ++m_live;
    return Handle{index, m_slots[index].generation};
}

void HandleSlots::Release(Handle h) {
    assert(h.index != 0 && h.index < m_slots.size() && m_slots[h.index].generation == h.generation);
    Slot& s = m_slots[h.index];
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s.nextFree = m_freeHead;
    m_freeHead = h.index;
    --m_live;
}

}  // namespace slipway
