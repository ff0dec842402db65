#include "engine/physics/Physics.hpp"

namespace slipway {
namespace {
PhysicsSystem& Current() {
    return PhysicsSystem::For(World::Current());
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastResult& hit, float maxDistance,
                      uint32_t layerMask, bool includeTriggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      bool includeTriggers) {
    // Filled and dropped: this overload keeps just the yes or no answer.
    RaycastResult hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

void Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastResult>& hits,
                         float maxDistance, uint32_t layerMask, bool includeTriggers) {
    Current().RaycastAll(origin, direction, hits, maxDistance, layerMask, includeTriggers);
}

void Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                            bool includeTriggers) {
    Current().OverlapSphere(center, radius, out, layerMask, includeTriggers);
}

Vec3 Physics::gravity() {
    return Current().Simulation().Gravity();
}
void Physics::SetGravity(const Vec3& g) {
    Current().Simulation().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // ~0u is above the highest layer, 31, so the simulation rejects the pair and leaves its matrix
    // alone.
    if (layerA < 0 || layerB < 0) return Current().Simulation().SetLayersCollide(~0u, ~0u, !ignore);  // logs
    Current().Simulation().SetLayersCollide(uint32_t(layerA), uint32_t(layerB), !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A negative layer has no matrix entry and reads as not ignored.
    if (layerA < 0 || layerB < 0) return false;
    return !Current().Simulation().LayersCollide(uint32_t(layerA), uint32_t(layerB));
}

}  // namespace slipway
