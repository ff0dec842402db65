/*
 * Stores the layer pairs as one 32-bit row per layer; Set writes both rows of a pair, so a lookup
 * needs only one of them.
 */
#include "engine/physics/LayerMatrix.hpp"

namespace slipway {

LayerMatrix::LayerMatrix() {
    for (uint32_t& row : m_rows) row = 0xffffffffu;
}

void LayerMatrix::Set(uint32_t a, uint32_t b, bool collide) {
    if (a >= kLayerCount || b >= kLayerCount) return;
    if (collide) {
        m_rows[a] |= 1u << b;
        m_rows[b] |= 1u << a;
    } else {
        m_rows[a] &= ~(1u << b);
        m_rows[b] &= ~(1u << a);
    }
}

bool LayerMatrix::Collide(uint32_t a, uint32_t b) const {
    if (a >= kLayerCount || b >= kLayerCount) return false;
    return (m_rows[a] >> b) & 1u;
}

bool LayerMatrix::AnyCollide(uint32_t maskA, uint32_t maskB) const {
    // Ends once no bits of maskA are left, so no row past 31 is read. A mask of 4 tests row 2
    // alone.
    for (uint32_t a = 0; maskA != 0; ++a, maskA >>= 1)
        if ((maskA & 1u) && (m_rows[a] & maskB)) return true;
    return false;
}

}  // namespace slipway
