#include "engine/core/Handle.hpp"

namespace slipway {
namespace {
uint32_t g_freeHead = 0;
size_t g_live = 0;
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 reserved for "no target"
    return slots;
}

Handle HandleTable::Allocate(void* target) {
    auto& slots = Slots();
    uint32_t index;
    if (g_freeHead != 0) {
        index = g_freeHead;
        g_freeHead = slots[index].nextFree;
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    ++g_live;
    return Handle{index, slots[index].generation};
}

void HandleTable::Release(Handle h) {
    auto& slots = Slots();
    assert(h.index != 0 && h.index < slots.size() && slots[h.index].generation == h.generation);
    Slot& s = slots[h.index];
    s.target = nullptr;
    // With slot 3 at generation 1, release makes it 2: the next Allocate returns {3, 2} and the
    // old {3, 1} no longer resolves.
    ++s.generation;
    // Wrapping skips 0, the generation of a default Handle.
    if (s.generation == 0) s.generation = 1;
    s.nextFree = g_freeHead;
    g_freeHead = h.index;
    --g_live;
}

size_t HandleTable::LiveCount() {
    return g_live;
}

}  // namespace slipway
