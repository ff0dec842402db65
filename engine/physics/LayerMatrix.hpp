#pragma once
// LayerMatrix: which of the 32 collider layers touch which. Symmetric; every pair touches by default.
#include <cstdint>

namespace slipway {

class LayerMatrix {
public:
    static constexpr uint32_t kLayerCount = 32;

    LayerMatrix();
    // Layers outside 0..31 are ignored (Set) or never touch (Collide).
    void Set(uint32_t a, uint32_t b, bool collide);
    bool Collide(uint32_t a, uint32_t b) const;
    // Layers that layer `a` touches, one bit each.
    uint32_t Row(uint32_t a) const { return a < kLayerCount ? m_rows[a] : 0u; }
    // Whether any layer in maskA touches any layer in maskB.
    bool AnyCollide(uint32_t maskA, uint32_t maskB) const;

private:
    uint32_t m_rows[kLayerCount];
};

}  // namespace slipway
