#pragma once
// Physics: game code's shorthand for the current world's physics: ray casts, overlap tests, gravity
// and the layer matrix.
#include <limits>
#include <vector>

#include "engine/physics/PhysicsSystem.hpp"

namespace slipway {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastResult& hit,
                        float maxDistance = kInfinity,
                        uint32_t layerMask = PhysicsSystem::DefaultRaycastLayers(),
                        bool includeTriggers = false);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = PhysicsSystem::DefaultRaycastLayers(),
                        bool includeTriggers = false);
    static void RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastResult>& hits,
                           float maxDistance = kInfinity,
                           uint32_t layerMask = PhysicsSystem::DefaultRaycastLayers(),
                           bool includeTriggers = false);
    static void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    // Whether colliders on the two layers pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace slipway
