// PhysicsWorld: queries (ray casts and overlaps).
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace slipway {

// --- Queries -----------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) const {
    Impl& w = *m_impl;
    btVector3 from, to;
    float length;
    glm::vec3 unit;
    if (!w.RayEnds(origin, direction, maxDistance, from, to, length, unit)) return false;
    w.RefreshBounds();
    Impl::RayCollector cb(w, filter);
    w.world.rayTest(from, to, cb);
    if (cb.best.collider < 0) return false;
    w.FillHit(cb.best, origin, unit, length, hit);
    return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, const QueryFilter& filter) const {
    Impl& w = *m_impl;
    hits.clear();
    btVector3 from, to;
    float length;
    glm::vec3 unit;
    if (!w.RayEnds(origin, direction, maxDistance, from, to, length, unit)) return;
    w.RefreshBounds();
    std::vector<Impl::RayCollector::Found> found;
    Impl::RayCollector cb(w, filter);
    cb.all = &found;
    w.world.rayTest(from, to, cb);
    hits.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) w.FillHit(found[i], origin, unit, length, hits[i]);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider < y.collider;
    });
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<ColliderId>& out,
                                 const QueryFilter& filter) const {
    out.clear();
    if (!Finite(center) || !Finite(radius) || radius < 0.0f) return;
    btSphereShape sphere(std::max(radius, kMinSize));
    m_impl->Overlap(sphere, ToBt(center, glm::quat(1, 0, 0, 0)), out, filter);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                              const glm::quat& rotation, std::vector<ColliderId>& out,
                              const QueryFilter& filter) const {
    out.clear();
    if (!Finite(center) || !Finite(halfExtents) || !Finite(rotation)) return;
    glm::quat q;
    CleanRotation(rotation, q, "OverlapBox");
    auto box = MakeBox(glm::abs(halfExtents));
    m_impl->Overlap(*box, ToBt(center, q), out, filter);
}

}  // namespace slipway
