#pragma once
// GroundProbe: what lies straight below a point, through the physics scene, skipping one subtree (the
// machine or vehicle the probe belongs to), and the flat pieces the ground cues draw on what it found.
// Lives in the app because it joins the physics scene with the renderer's queue.
#include <cstdint>

#include "engine/core/MathUtil.hpp"
#include "engine/physics/RaycastResult.hpp"
#include "engine/render/RenderQueue.hpp"

namespace slipway {

class Object;
class Texture;
class World;

class GroundProbe {
public:
    // -1 in content: the layers rays see by default (all but "IgnoreRaycast").
    static std::uint32_t MaskOf(int layerMask);

    // The nearest solid hit below `from` within `maxDistance`, skipping colliders on `ignore` or below
    // it. False without a physics scene or when nothing is there. Allocates nothing.
    static bool Down(World& world, const Vec3& from, float maxDistance, std::uint32_t mask,
                     const Object* ignore, RaycastResult& hit);

    // A flat rectangle lying on a surface with the given normal, centred on `centre`, its width along
    // `along` (projected into the surface) and its length across it.
    static SpriteItem Flat(const Vec3& centre, const Vec3& normal, const Vec3& along, Vec2 size,
                           const Texture* texture, const Vec4& tint);
    // An upright strip from `top` down by `length`, facing along `facing` (horizontal).
    static SpriteItem Upright(const Vec3& top, float length, float width, const Vec3& facing,
                              const Vec4& tint);

    // Soft round blob (dark in the middle, clear at the rim) and a thin ring, both white with alpha.
    static const Texture* SoftDisc();
    static const Texture* Ring();
};

}  // namespace slipway
