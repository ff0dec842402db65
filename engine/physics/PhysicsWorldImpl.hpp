#pragma once
// Private to engine/physics: the records and the Bullet world behind PhysicsWorld, shared by the files
// that implement it by concept (the world and its stepping, bodies, colliders, joints, queries).
// Impl stays one struct because Bullet's callbacks reach it through a single user pointer: its pair
// filter, step and event gathering need the same records.
#include "engine/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/LayerMatrix.hpp"
#include "engine/physics/SlotPool.hpp"
#include "engine/physics/TriangleMesh.hpp"

namespace slipway {

using bt::ToBt;
using bt::ToGlm;

namespace physics_detail {

// Solid contacts count while the surfaces are within this gap, so a body resting on another does not
// flicker in and out of contact as the solver settles it. Trigger overlaps need real penetration.
constexpr float kContactGap = 0.01f;
// Smallest box half extent, sphere radius or mesh scale we build; below it Bullet's margins break down.
constexpr float kMinSize = 1e-4f;
constexpr float kDefaultBoxMargin = 0.04f;
// Bullet's solver converges slowly on joints whose anchor sits far from a light body's centre (a
// hook on a long arm): with the world's 10 iterations a fixed joint sags and its force overshoots
// the load by a third, enough to break joints early. Joints are few, so they get many more passes.
constexpr int kJointSolverIterations = 100;

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(const glm::vec3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(const glm::quat& q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

// Rotations from transforms drift off unit length; a broken one (zero, NaN) is a data error.
inline bool CleanRotation(const glm::quat& in, glm::quat& out, const char* what) {
    const float len2 = glm::dot(in, in);
    if (!Finite(in) || !(len2 > 1e-12f)) {
        Log::Error("physics: {} has an invalid rotation ({}, {}, {}, {}); using no rotation", what, in.x,
                   in.y, in.z, in.w);
        out = glm::quat(1, 0, 0, 0);
        return false;
    }
    out = in * (1.0f / std::sqrt(len2));
    return true;
}

inline glm::vec3 CleanPosition(const glm::vec3& p, const char* what) {
    if (Finite(p)) return p;
    Log::Error("physics: {} has a non-finite position ({}, {}, {}); using the origin", what, p.x, p.y, p.z);
    return glm::vec3(0.0f);
}

inline float CleanNonNegative(float v, float fallback, const char* what) {
    if (Finite(v) && v >= 0.0f) return v;
    Log::Error("physics: {} {} must be a finite value >= 0; using {}", what, v, fallback);
    return fallback;
}

// Exponential damping that Bullet applies per step as (1 - d)^dt, chosen so one step divides the
// velocity by (1 + drag * dt).
inline float BulletDamping(float drag, float dt) {
    if (!(drag > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Replaces impossible sizes by the defaults, logging each. Returns false if the shape cannot exist.
inline bool CleanShape(ShapeDesc& s) {
    const ShapeDesc defaults;
    switch (s.type) {
        case ShapeType::Box:
            for (int i = 0; i < 3; ++i) {
                if (!Finite(s.halfExtents[i]) || s.halfExtents[i] < 0.0f) {
                    Log::Error(
                        "physics: box collider half extent {} on axis {} must be finite and >= 0; using {}",
                        s.halfExtents[i], "xyz"[i], defaults.halfExtents[i]);
                    s.halfExtents[i] = defaults.halfExtents[i];
                }
            }
            return true;
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            if (!Finite(s.radius) || s.radius < 0.0f) {
                Log::Error("physics: collider radius {} must be finite and >= 0; using {}", s.radius,
                           defaults.radius);
                s.radius = defaults.radius;
            }
            if (s.type == ShapeType::Capsule && (!Finite(s.height) || s.height < 0.0f)) {
                Log::Error("physics: capsule collider height {} must be finite and >= 0; using {}", s.height,
                           defaults.height);
                s.height = defaults.height;
            }
            if (s.type == ShapeType::Capsule && unsigned(s.axis) > 2u) {
                Log::Error("physics: capsule collider axis {} is not x, y or z; using y", int(s.axis));
                s.axis = Axis::Y;
            }
            return true;
        case ShapeType::Mesh:
            if (!s.mesh) {
                Log::Error("physics: mesh collider has no mesh; the collider is left out");
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                if (!Finite(s.meshScale[i])) {
                    Log::Error("physics: mesh collider '{}' scale {} on axis {} is not finite; using 1",
                               s.mesh->Name(), s.meshScale[i], "xyz"[i]);
                    s.meshScale[i] = 1.0f;
                }
                if (std::fabs(s.meshScale[i]) < kMinSize)
                    s.meshScale[i] = s.meshScale[i] < 0.0f ? -kMinSize : kMinSize;
            }
            return true;
    }
    Log::Error("physics: unknown collider shape {}; the collider is left out", int(s.type));
    return false;
}

inline std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
    const glm::vec3 he = glm::max(halfExtents, glm::vec3(kMinSize));
    auto box = std::make_unique<btBoxShape>(ToBt(he));
    // Bullet keeps the margin inside the box; it has to fit in the thinnest side.
    box->setMargin(std::min(kDefaultBoxMargin, 0.5f * std::min({he.x, he.y, he.z})));
    return box;
}

inline std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box:
            return MakeBox(s.halfExtents);
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
        case ShapeType::Capsule: {
            const float r = std::max(s.radius, kMinSize);
            const float cylinder = std::max(0.0f, s.height - 2.0f * r);
            switch (s.axis) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(r, cylinder);
                case Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                case Axis::Y:
                    break;
            }
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ShapeType::Mesh:
            // A scaled wrapper per collider: the collision tree is shared, the tags are per collider.
            return std::make_unique<btScaledBvhTriangleMeshShape>(&s.mesh->Shape(), ToBt(s.meshScale));
    }
    return nullptr;
}

inline float Volume(const ShapeDesc& s) {
    constexpr float kPi = 3.14159265358979f;
    switch (s.type) {
        case ShapeType::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule: {
            const float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
            return kPi * s.radius * s.radius * (cyl + 4.0f / 3.0f * s.radius);
        }
        case ShapeType::Mesh:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace physics_detail
using namespace physics_detail;

// --- Records ------------------------------------------------------------------------------------

struct ColliderRec {
    BodyId body;
    ShapeDesc shape;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1, 0, 0, 0};
    uint32_t layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    uint64_t userData = 0;
    std::unique_ptr<btCollisionShape> shapeNative;
    // Triggers and meshes are objects of their own that follow the body; other solids are children of
    // the body's compound shape.
    std::unique_ptr<btCollisionObject> satellite;
    int childIndex = -1;

    btTransform Local() const { return ToBt(localPosition, localRotation); }
};

struct BodyRec {
    BodyType type = BodyType::Static;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    float friction = 0.6f;
    float restitution = 0.0f;
    bool enabled = true;
    uint64_t userData = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<uint32_t> colliders;       // collider slots, in the order they were added
    std::vector<uint32_t> childColliders;  // compound child index -> collider slot
    std::vector<uint32_t> joints;          // joint slots with this body at either end
    uint32_t solidLayers = 0;              // layers of the compound's children
    bool hasSatellites = false;
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();
    glm::vec3 pendingAngularAcceleration{0.0f};
};

struct JointRec {
    JointType type = JointType::Fixed;
    BodyId a;
    BodyId b;
    glm::vec3 anchor{0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool collideConnected = false;
    bool useMotor = false;
    float motorSpeed = 0.0f;
    float motorMaxTorque = 0.0f;
    uint64_t userData = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    bool broken = false;
    bool inWorld = false;
    float lastForce = 0.0f;
    float lastTorque = 0.0f;
};

// --- World internals ----------------------------------------------------------------------------

namespace physics_detail {
inline bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1);
}  // namespace physics_detail
using namespace physics_detail;

struct PhysicsWorld::Impl {
    // Bullet asks this for every new broadphase pair; layers, trigger rules and joints decide.
    struct PairFilter : btOverlapFilterCallback {
        Impl* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (o0->getUserPointer() != w || o1->getUserPointer() != w)
                return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                       (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
            return w->ObjectsMayPair(*o0, *o1);
        }
    };

    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms each, 4.4 MB written
    // through at start-up; the yard has a few hundred bodies. Past a pool's end Bullet allocates
    // (contacts behave the same either way).
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    PairFilter pairFilter;

    SlotPool<BodyRec, BodyId> bodies;
    SlotPool<ColliderRec, ColliderId> colliders;
    SlotPool<JointRec, JointId> joints;
    LayerMatrix layers;
    ContactTracker tracker;
    PhysicsEvents events;
    std::vector<BodyId> kinematicMoves;
    float dampingStep = PhysicsWorld::kFixedStep;
    bool aabbsStale = false;

    Impl() {
        pairFilter.w = this;
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Only moving (active) objects need their bounds refreshed each step; static ones are updated
        // when they are placed.
        world.setForceUpdateAllAabbs(false);
        gCompoundChildShapePairCallback = &ChildShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    }

    ~Impl() {
        for (uint32_t i = 0; i < joints.Capacity(); ++i)
            if (joints.IsLive(i) && joints[i].inWorld) world.removeConstraint(joints[i].constraint.get());
        for (uint32_t i = 0; i < bodies.Capacity(); ++i)
            if (bodies.IsLive(i)) Detach(i);
    }

    // --- Look-ups ---

    BodyRec* Body(BodyId id) {
        BodyRec* b = bodies.Find(id);
        assert(b && "stale or null BodyId");
        return b;
    }
    ColliderRec* Collider(ColliderId id) {
        ColliderRec* c = colliders.Find(id);
        assert(c && "stale or null ColliderId");
        return c;
    }
    JointRec* Joint(JointId id) {
        JointRec* j = joints.Find(id);
        assert(j && "stale or null JointId");
        return j;
    }

    bool IsOurs(const btCollisionObject& o) const { return o.getUserPointer() == this; }

    // The collider behind a collision object; `part` is the compound child index for a body's own object.
    int ColliderOf(const btCollisionObject& o, int part) const {
        if (!IsOurs(o)) return -1;
        if (o.getUserIndex2() >= 0) return o.getUserIndex2();
        const BodyRec& b = bodies[uint32_t(o.getUserIndex())];
        if (part < 0 || size_t(part) >= b.childColliders.size()) return -1;
        return int(b.childColliders[size_t(part)]);
    }

    bool JointKeepsApart(uint32_t b0, uint32_t b1) const {
        const BodyRec& a = bodies[b0];
        for (uint32_t ji : a.joints) {
            const JointRec& j = joints[ji];
            if (j.broken || j.collideConnected) continue;
            if ((j.a.index == b0 && j.b && j.b.index == b1) || (j.a.index == b1 && j.b && j.b.index == b0))
                return true;
        }
        return false;
    }

    bool ObjectsMayPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
        const uint32_t b0 = uint32_t(o0.getUserIndex()), b1 = uint32_t(o1.getUserIndex());
        if (b0 == b1) return false;  // a body's colliders never see each other
        const int c0 = o0.getUserIndex2(), c1 = o1.getUserIndex2();
        const bool trigger0 = c0 >= 0 && colliders[uint32_t(c0)].isTrigger;
        const bool trigger1 = c1 >= 0 && colliders[uint32_t(c1)].isTrigger;
        if (!trigger0 && !trigger1) {
            // Solids only matter where something can be pushed.
            if (bodies[b0].type != BodyType::Dynamic && bodies[b1].type != BodyType::Dynamic) return false;
            if (JointKeepsApart(b0, b1)) return false;
        }
        const uint32_t mask0 = c0 >= 0 ? 1u << colliders[uint32_t(c0)].layer : bodies[b0].solidLayers;
        const uint32_t mask1 = c1 >= 0 ? 1u << colliders[uint32_t(c1)].layer : bodies[b1].solidLayers;
        return layers.AnyCollide(mask0, mask1);
    }

    bool CollidersMayTouch(int c0, int c1) const {
        if (c0 < 0 || c1 < 0 || !colliders.IsLive(uint32_t(c0)) || !colliders.IsLive(uint32_t(c1)))
            return true;
        const ColliderRec& x = colliders[uint32_t(c0)];
        const ColliderRec& y = colliders[uint32_t(c1)];
        return x.body.index != y.body.index && layers.Collide(x.layer, y.layer);
    }

    bool ColliderMatches(int ci, const QueryFilter& f) const {
        const ColliderRec& c = colliders[uint32_t(ci)];
        return c.enabled && ((f.layerMask >> c.layer) & 1u) && (!c.isTrigger || f.includeTriggers);
    }

    bool ObjectMayMatch(const btCollisionObject& o, const QueryFilter& f) const {
        if (!IsOurs(o)) return false;
        if (o.getUserIndex2() >= 0) return ColliderMatches(o.getUserIndex2(), f);
        return (bodies[uint32_t(o.getUserIndex())].solidLayers & f.layerMask) != 0;
    }

    // --- Body assembly ---

    void TagObject(btCollisionObject& o, uint32_t body, int collider) {
        o.setUserPointer(this);
        o.setUserIndex(int(body));
        o.setUserIndex2(collider);
    }

    // Takes the body and its satellites out of the world and empties its compound. Joints stay.
    void Detach(uint32_t bi) {
        BodyRec& b = bodies[bi];
        if (b.rb->getBroadphaseHandle()) world.removeRigidBody(b.rb.get());
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.satellite && c.satellite->getBroadphaseHandle())
                world.removeCollisionObject(c.satellite.get());
            c.childIndex = -1;
        }
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        b.childColliders.clear();
        b.solidLayers = 0;
        b.rb->setCollisionShape(&emptyShape);
    }

    // Builds the compound and satellites from the body's colliders and, if enabled, puts it all back.
    void Attach(uint32_t bi) {
        BodyRec& b = bodies[bi];
        b.hasSatellites = false;
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            const bool inUse = b.enabled && c.enabled;
            const bool separate = c.isTrigger || c.shape.type == ShapeType::Mesh;
            if (!inUse || !separate) c.satellite.reset();
            if (!inUse) continue;
            if (separate) {
                if (!c.satellite) c.satellite = std::make_unique<btCollisionObject>();
                btCollisionObject& s = *c.satellite;
                s.setCollisionShape(c.shapeNative.get());
                TagObject(s, bi, int(ci));
                int flags = b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                       : btCollisionObject::CF_KINEMATIC_OBJECT;
                if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                s.setCollisionFlags(flags);
                s.setFriction(b.friction);
                s.setRestitution(b.restitution);
                b.hasSatellites = true;
            } else {
                c.childIndex = b.compound->getNumChildShapes();
                b.compound->addChildShape(c.Local(), c.shapeNative.get());
                b.childColliders.push_back(ci);
                b.solidLayers |= 1u << c.layer;
            }
        }
        b.rb->setCollisionShape(b.compound->getNumChildShapes() > 0
                                    ? static_cast<btCollisionShape*>(b.compound.get())
                                    : &emptyShape);
        ApplyDynamics(b);
        SyncSatellites(b);
        if (!b.enabled) return;
        world.addRigidBody(b.rb.get(), 1, -1);
        ApplySleeping(b);
        ApplyGravity(b);
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (!c.satellite) continue;
            world.addCollisionObject(c.satellite.get(), 1, -1);
            // A trigger stays awake so that it sees static colliders too.
            const bool sleeps = b.type == BodyType::Static && !c.isTrigger;
            c.satellite->forceActivationState(sleeps ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
            world.updateSingleAabb(c.satellite.get());
        }
        world.updateSingleAabb(b.rb.get());
    }

    // --- Sleeping ---
    //
    // A dynamic body that has rested (below kSleepSpeed and kSleepTurn) for Bullet's two seconds sleeps:
    // it is neither integrated nor tested against the static scenery until something wakes it. Bullet
    // itself wakes it when an awake body touches it or when the kinematic body it rests on is awake
    // (kinematic bodies never sleep, so anything resting on a machine stays awake). We wake it whenever
    // game code sets its velocity, pushes it, teleports it or changes what it is (mass, gravity,
    // freezing, colliders). A sleeping body keeps its contacts and trigger overlaps: the manifolds stay
    // as they were, and triggers never sleep, so they keep seeing it. What may not sleep:
    // - kinematic bodies: moved by code every frame, and their being awake is what wakes their load;
    // - bodies with a joint at either end (a hook and its load, a hinge): a joint to a kinematic body or
    //   to the world does not join Bullet's islands, so moving the other end would not wake them.
    static constexpr float kSleepSpeed = 0.02f;  // m/s
    static constexpr float kSleepTurn = 0.02f;   // rad/s

    static bool MaySleep(const BodyRec& b) { return b.type == BodyType::Dynamic && b.joints.empty(); }

    void ApplySleeping(BodyRec& b) {
        if (b.type == BodyType::Static || !b.enabled) return;  // static bodies sleep from the start
        if (MaySleep(b)) {
            b.rb->setSleepingThresholds(kSleepSpeed, kSleepTurn);
            b.rb->forceActivationState(ACTIVE_TAG);
            b.rb->setDeactivationTime(0.0f);
        } else {
            b.rb->forceActivationState(DISABLE_DEACTIVATION);
        }
    }

    // Game code acted on the body: a sleeping one takes part again from the next step.
    static void Wake(BodyRec& b) {
        if (b.type == BodyType::Dynamic && b.enabled) b.rb->activate(true);
    }

    void Rebuild(uint32_t bi) {
        Detach(bi);
        Attach(bi);
    }

    btVector3 ComputeInertia(const BodyRec& b) const {
        float total = 0.0f;
        for (uint32_t ci : b.childColliders) total += Volume(colliders[ci].shape);
        if (b.childColliders.empty()) return btVector3(1, 1, 1) * (0.1f * b.mass);  // a ball of 0.5 m radius
        glm::mat3 inertia(0.0f);
        for (uint32_t ci : b.childColliders) {
            const ColliderRec& c = colliders[ci];
            const float share =
                total > 0.0f ? Volume(c.shape) / total : 1.0f / float(b.childColliders.size());
            const float m = b.mass * share;
            btVector3 local;
            c.shapeNative->calculateLocalInertia(m, local);
            const glm::mat3 r = glm::mat3_cast(c.localRotation);
            const glm::mat3 diag(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                                 glm::vec3(0, 0, local.z()));
            const glm::vec3 d = c.localPosition;
            // Rotated into the body frame, then moved to the body origin (parallel axes).
            inertia += r * diag * glm::transpose(r) +
                       m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        // Bullet takes principal moments about the body axes; the products of inertia are dropped.
        const float floor = 1e-6f * b.mass;
        return btVector3(std::max(inertia[0][0], floor), std::max(inertia[1][1], floor),
                         std::max(inertia[2][2], floor));
    }

    void ApplyDynamics(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        const int flags = rb.getCollisionFlags() &
                          ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            rb.setMassProps(b.mass, ComputeInertia(b));
            rb.setCollisionFlags(flags);
        } else {
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.setCollisionFlags(flags |
                                 (b.type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                : btCollisionObject::CF_STATIC_OBJECT));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.setLinearFactor(
            btVector3(b.freezePosition.x ? 0 : 1, b.freezePosition.y ? 0 : 1, b.freezePosition.z ? 0 : 1));
        rb.setAngularFactor(
            btVector3(b.freezeRotation.x ? 0 : 1, b.freezeRotation.y ? 0 : 1, b.freezeRotation.z ? 0 : 1));
        rb.setFriction(b.friction);
        rb.setRestitution(b.restitution);
        rb.setDamping(BulletDamping(b.linearDrag, dampingStep), BulletDamping(b.angularDrag, dampingStep));
        rb.updateInertiaTensor();
        ApplyGravity(b);
    }

    // Bullet stores gravity as a force, so this follows every mass change.
    void ApplyGravity(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        if (b.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    void SyncSatellites(BodyRec& b) {
        if (!b.hasSatellites) return;
        const btTransform& t = b.rb->getWorldTransform();
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (!c.satellite) continue;
            const btTransform w = t * c.Local();
            c.satellite->setWorldTransform(w);
            c.satellite->setInterpolationWorldTransform(w);
        }
    }

    void UpdateBounds(BodyRec& b) {
        if (b.rb->getBroadphaseHandle()) world.updateSingleAabb(b.rb.get());
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.satellite && c.satellite->getBroadphaseHandle()) world.updateSingleAabb(c.satellite.get());
        }
    }

    void DropOverlaps(const BodyRec& b) {
        for (uint32_t ci : b.colliders) tracker.Drop(colliders.IdOf(ci), events);
    }

    // --- Joints ---

    void SyncJoint(uint32_t ji) {
        JointRec& j = joints[ji];
        const BodyRec* a = bodies.Find(j.a);
        const BodyRec* b = j.b ? bodies.Find(j.b) : nullptr;
        const bool want = !j.broken && a && a->enabled && (!j.b || (b && b->enabled));
        if (want && !j.inWorld) world.addConstraint(j.constraint.get(), false);
        if (!want && j.inWorld) world.removeConstraint(j.constraint.get());
        j.inWorld = want;
    }

    void ForgetJoint(BodyId body, uint32_t ji) {
        if (BodyRec* b = bodies.Find(body)) {
            b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), ji), b->joints.end());
            ApplySleeping(*b);  // free of its last joint, it may rest again (awake for now)
        }
    }

    void DestroyJoint(uint32_t ji) {
        JointRec& j = joints[ji];
        if (j.inWorld) world.removeConstraint(j.constraint.get());
        j.inWorld = false;
        const BodyId a = j.a, b = j.b;
        const bool refilter = !j.broken && !j.collideConnected && b;
        ForgetJoint(a, ji);
        if (b) ForgetJoint(b, ji);
        joints.Free(ji);
        // The two bodies may touch again; pairs are only filtered when they are made.
        if (refilter)
            if (bodies.Find(a)) Rebuild(a.index);
    }

    void CheckJoints() {
        for (uint32_t ji = 0; ji < joints.Capacity(); ++ji) {
            if (!joints.IsLive(ji)) continue;
            JointRec& j = joints[ji];
            if (!j.inWorld) continue;
            const btJointFeedback& fb = *j.feedback;
            // Frozen axes zero one side's share; the larger side is the joint's force.
            const btVector3 force = fb.m_appliedForceBodyA.length2() >= fb.m_appliedForceBodyB.length2()
                                        ? fb.m_appliedForceBodyA
                                        : -fb.m_appliedForceBodyB;
            const btRigidBody& rbA = j.constraint->getRigidBodyA();
            const btVector3 lever =
                rbA.getWorldTransform() * ToBt(j.anchor) - rbA.getWorldTransform().getOrigin();
            j.lastForce = force.length();
            j.lastTorque = (fb.m_appliedTorqueBodyA - lever.cross(fb.m_appliedForceBodyA)).length();
            if (j.lastForce > j.breakForce || j.lastTorque > j.breakTorque) {
                JointBreakEvent e;
                e.joint = joints.IdOf(ji);
                e.userData = j.userData;
                e.force = j.lastForce;
                e.torque = j.lastTorque;
                e.breakForce = j.breakForce;
                events.jointBreaks.push_back(e);
                j.broken = true;
                j.lastForce = j.lastTorque = 0.0f;
                SyncJoint(ji);
                if (!j.collideConnected && j.b)
                    if (bodies.Find(j.a)) Rebuild(j.a.index);
            }
        }
    }

    // --- Stepping ---

    void ApplyKinematicMoves() {
        for (BodyId id : kinematicMoves) {
            BodyRec* b = bodies.Find(id);
            if (!b || !b->hasTarget) continue;
            b->hasTarget = false;
            // Only the current transform moves; Bullet derives the velocity from the previous one.
            b->rb->setWorldTransform(b->target);
            SyncSatellites(*b);
        }
        kinematicMoves.clear();
    }

    void ScanContacts() {
        tracker.BeginStep();
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            const int points = pm->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = pm->getBody0();
            const btCollisionObject* o1 = pm->getBody1();
            if (!IsOurs(*o0) || !IsOurs(*o1)) continue;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = pm->getContactPoint(p);
                const int c0 = ColliderOf(*o0, pt.m_index0);
                const int c1 = ColliderOf(*o1, pt.m_index1);
                if (c0 < 0 || c1 < 0) continue;
                const ColliderRec& x = colliders[uint32_t(c0)];
                const ColliderRec& y = colliders[uint32_t(c1)];
                const bool trigger = x.isTrigger || y.isTrigger;
                if (pt.getDistance() > (trigger ? 0.0f : kContactGap)) continue;
                ContactTracker::Contact c;
                c.a = colliders.IdOf(uint32_t(c0));
                c.b = colliders.IdOf(uint32_t(c1));
                c.userA = x.userData;
                c.userB = y.userData;
                c.trigger = trigger;
                c.point = ToGlm(pt.getPositionWorldOnB());
                c.normal = ToGlm(pt.m_normalWorldOnB);  // on body1 towards body0: from b to a
                // Triggers come first in their pair; otherwise the lower id does.
                const bool swap = trigger ? (!x.isTrigger || (y.isTrigger && c.b < c.a)) : c.b < c.a;
                if (swap) {
                    std::swap(c.a, c.b);
                    std::swap(c.userA, c.userB);
                    c.normal = -c.normal;
                }
                tracker.Observe(c);
            }
        }
        tracker.EndStep(events);
    }

    void RefreshBounds() {
        if (!aabbsStale) return;
        world.updateAabbs();
        aabbsStale = false;
    }

    void Step(float dt) {
        if (!(dt > 0.0f) || !Finite(dt)) {
            Log::Error("physics: step length {} s is not a positive time; the step is skipped", dt);
            return;
        }
        if (dt != dampingStep) {
            dampingStep = dt;
            for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
                if (!bodies.IsLive(i)) continue;
                BodyRec& b = bodies[i];
                b.rb->setDamping(BulletDamping(b.linearDrag, dt), BulletDamping(b.angularDrag, dt));
            }
        }
        for (uint32_t ji = 0; ji < joints.Capacity(); ++ji) {
            if (!joints.IsLive(ji) || !joints[ji].useMotor || joints[ji].type != JointType::Hinge) continue;
            JointRec& j = joints[ji];
            static_cast<btHingeConstraint*>(j.constraint.get())
                ->enableAngularMotor(true, j.motorSpeed, j.motorMaxTorque * dt);
        }
        ApplyKinematicMoves();
        for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
            if (!bodies.IsLive(i)) continue;
            BodyRec& b = bodies[i];
            if (b.pendingAngularAcceleration == glm::vec3(0.0f)) continue;
            if (b.type == BodyType::Dynamic)
                b.rb->setAngularVelocity(b.rb->getAngularVelocity() +
                                         ToBt(b.pendingAngularAcceleration * dt) * b.rb->getAngularFactor());
            b.pendingAngularAcceleration = glm::vec3(0.0f);
        }

        world.stepSimulation(dt, 0, dt);

        for (uint32_t i = 0; i < bodies.Capacity(); ++i)
            if (bodies.IsLive(i) && bodies[i].type == BodyType::Dynamic) SyncSatellites(bodies[i]);
        aabbsStale = true;
        ScanContacts();
        CheckJoints();
    }

    // --- Queries ---

    struct RayCollector : btCollisionWorld::RayResultCallback {
        struct Found {
            int collider = -1;
            float fraction = 1.0f;
            btVector3 normal{0, 0, 0};
            int triangle = -1;
        };
        const Impl& w;
        const QueryFilter& filter;
        std::vector<Found>* all = nullptr;  // null: nearest only
        Found best;

        RayCollector(const Impl& world, const QueryFilter& f) : w(world), filter(f) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return w.ObjectMayMatch(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const int ci = w.ColliderOf(*r.m_collisionObject, part);
            // Returning the current fraction leaves the search as it was: the next child or object may match.
            if (ci < 0 || !w.ColliderMatches(ci, filter)) return m_closestHitFraction;
            Found f;
            f.collider = ci;
            f.fraction = r.m_hitFraction;
            f.normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const bool isMesh = w.colliders[uint32_t(ci)].shape.type == ShapeType::Mesh;
            f.triangle = isMesh ? part : -1;
            m_collisionObject = r.m_collisionObject;
            if (!all) {
                if (f.fraction <= m_closestHitFraction) {
                    best = f;
                    m_closestHitFraction = f.fraction;
                }
                return m_closestHitFraction;
            }
            for (Found& e : *all) {
                if (e.collider != ci) continue;
                if (f.fraction < e.fraction) e = f;
                return m_closestHitFraction;
            }
            all->push_back(f);
            return m_closestHitFraction;
        }
    };

    bool RayEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
                 btVector3& to, float& length, glm::vec3& unit) const {
        const float len = glm::length(direction);
        if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || std::isnan(maxDistance) ||
            !(maxDistance > 0.0f))
            return false;
        unit = direction / len;
        length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
        from = ToBt(origin);
        to = ToBt(origin + unit * length);
        return true;
    }

    void FillHit(const RayCollector::Found& f, const glm::vec3& origin, const glm::vec3& unit, float length,
                 RaycastHit& hit) const {
        const ColliderRec& c = colliders[uint32_t(f.collider)];
        hit.distance = f.fraction * length;
        hit.point = origin + unit * hit.distance;
        btVector3 n = f.normal;
        if (n.length2() > 0) n.normalize();
        hit.normal = ToGlm(n);
        hit.collider = colliders.IdOf(uint32_t(f.collider));
        hit.body = c.body;
        hit.userData = c.userData;
        hit.triangleIndex = f.triangle;
        hit.hasTexCoord = false;
        hit.texCoord = glm::vec2(0.0f);
        if (f.triangle >= 0 && c.satellite && c.shape.mesh && c.shape.mesh->HasTexCoords()) {
            const glm::vec3 scaled = ToGlm(c.satellite->getWorldTransform().invXform(ToBt(hit.point)));
            hit.texCoord = c.shape.mesh->TexCoordAt(size_t(f.triangle), scaled / c.shape.meshScale);
            hit.hasTexCoord = true;
        }
    }

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const Impl& w;
        const QueryFilter& filter;
        const btCollisionObject& probe;
        std::vector<ColliderId>& out;
        OverlapCollector(const Impl& world, const QueryFilter& f, const btCollisionObject& p,
                         std::vector<ColliderId>& o)
            : w(world), filter(f), probe(p), out(o) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return w.ObjectMayMatch(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0.0f) return 0;
            const bool probeFirst = w0->getCollisionObject() == &probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            const int ci = w.ColliderOf(*other, probeFirst ? index1 : index0);
            if (ci < 0 || !w.ColliderMatches(ci, filter)) return 0;
            const ColliderId id = w.colliders.IdOf(uint32_t(ci));
            if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
            return 0;
        }
    };

    void Overlap(btCollisionShape& shape, const btTransform& pose, std::vector<ColliderId>& out,
                 const QueryFilter& f) {
        RefreshBounds();
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        OverlapCollector cb(*this, f, probe, out);
        world.contactTest(&probe, cb);
    }
};

namespace physics_detail {
// Compound children on different layers: Bullet asks per child pair, with only the shapes at hand.
inline bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* w = static_cast<const PhysicsWorld::Impl*>(s0->getUserPointer());
    if (!w || w != s1->getUserPointer()) return true;
    return w->CollidersMayTouch(s0->getUserIndex(), s1->getUserIndex());
}
}  // namespace physics_detail
using namespace physics_detail;

using namespace physics_detail;

}  // namespace slipway
