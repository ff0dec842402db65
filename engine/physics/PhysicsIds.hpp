#pragma once
// Small value-type handles to the physics world's bodies, colliders and joints. A handle carries a
// generation, so one kept after its target was destroyed never reaches whatever reuses the slot.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace slipway {

template <typename Tag>
struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only in the null id; live slots start at 1

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    // Packs the id into 64 bits (generation high, index low) for maps and for callers' own storage.
    constexpr uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
    static constexpr PhysicsId FromKey(uint64_t key) {
        return {uint32_t(key & 0xffffffffu), uint32_t(key >> 32)};
    }

    friend constexpr bool operator==(PhysicsId a, PhysicsId b) = default;
    friend constexpr auto operator<=>(PhysicsId a, PhysicsId b) { return a.Key() <=> b.Key(); }
};

struct BodyIdTag;
struct ColliderIdTag;
struct JointIdTag;
using BodyId = PhysicsId<BodyIdTag>;
using ColliderId = PhysicsId<ColliderIdTag>;
using JointId = PhysicsId<JointIdTag>;

}  // namespace slipway

template <typename Tag>
struct std::hash<slipway::PhysicsId<Tag>> {
    size_t operator()(slipway::PhysicsId<Tag> id) const noexcept { return std::hash<uint64_t>{}(id.Key()); }
};
