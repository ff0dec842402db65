#pragma once
// SlotPool: contiguous storage behind the physics world's ids. Freed slots are reused; their generation
// moves on so ids to the old occupant stop resolving.
#include <cstdint>
#include <vector>

namespace slipway {

template <typename T, typename Id>
class SlotPool {
public:
    Id Allocate() {
        uint32_t index;
        if (m_freeHead != kNone) {
            index = m_freeHead;
            m_freeHead = m_slots[index].nextFree;
        } else {
            index = uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& s = m_slots[index];
        s.live = true;
        s.value = T{};
        ++m_liveCount;
        return {index, s.generation};
    }

    void Free(uint32_t index) {
        Slot& s = m_slots[index];
        s.value = T{};  // releases what the record owned now, not when the slot is reused
        s.live = false;
        if (++s.generation == 0) s.generation = 1;
        s.nextFree = m_freeHead;
        m_freeHead = index;
        --m_liveCount;
    }

    T* Find(Id id) {
        if (id.index >= m_slots.size()) return nullptr;
        Slot& s = m_slots[id.index];
        return s.live && s.generation == id.generation ? &s.value : nullptr;
    }
    const T* Find(Id id) const { return const_cast<SlotPool*>(this)->Find(id); }

    T& operator[](uint32_t index) { return m_slots[index].value; }
    const T& operator[](uint32_t index) const { return m_slots[index].value; }
    bool IsLive(uint32_t index) const { return index < m_slots.size() && m_slots[index].live; }
    Id IdOf(uint32_t index) const { return {index, m_slots[index].generation}; }
    uint32_t Capacity() const { return uint32_t(m_slots.size()); }
    uint32_t LiveCount() const { return m_liveCount; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    struct Slot {
        T value{};
        uint32_t generation = 1;
        uint32_t nextFree = kNone;
        bool live = false;
    };
    std::vector<Slot> m_slots;
    uint32_t m_freeHead = kNone;
    uint32_t m_liveCount = 0;
};

}  // namespace slipway
