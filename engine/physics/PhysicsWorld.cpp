/*
 * Wraps a Bullet dynamics world behind body, collider and joint ids. Records in three slot pools
 * hold the wanted settings; Attach turns a body's record and its colliders into Bullet objects and
 * Detach takes them out again, so structural changes run as detach, edit, attach. Step feeds in
 * motors, kinematic targets and angular accelerations, runs Bullet once, then reads contacts and
 * joint forces into a pending event list that DrainEvents hands over. Bullet objects carry slot
 * numbers as user indices, which lead filters, contacts and queries from a Bullet pointer back to
 * a record.
 */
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

namespace {

// Solid contacts count while the surfaces are within this gap, so a body resting on another does not
// flicker in and out of contact as the solver settles it. Trigger overlaps need real penetration.
constexpr float kContactGap = 0.01f;
// Smallest box half extent, sphere radius or mesh scale we build; below it Bullet's margins break down.
constexpr float kMinSize = 1e-4f;
// Applies in full once a box's thinnest half extent reaches 0.08; thinner boxes get half of that
// extent instead, see MakeBox.
constexpr float kDefaultBoxMargin = 0.04f;
// Bullet's solver converges slowly on joints whose anchor sits far from a light body's centre (a
// hook on a long arm): with the world's 10 iterations a fixed joint sags and its force overshoots
// the load by a third, enough to break joints early. Joints are few, so they get many more passes.
constexpr int kJointSolverIterations = 100;

// False for NaN and for both infinities. The vector and quaternion overloads need all components
// finite, because one NaN given to Bullet can spread through the solver to other bodies.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const glm::quat& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// Rotations from transforms drift off unit length; a broken one (zero, NaN) is a data error.
bool CleanRotation(const glm::quat& in, glm::quat& out, const char* what) {
    const float len2 = glm::dot(in, in);
    // The negated comparison also catches a NaN length. The limit is on the squared length, so a
    // quaternion shorter than about 1e-6 counts as having no direction.
    if (!Finite(in) || !(len2 > 1e-12f)) {
        Log::Error("physics: {} has an invalid rotation ({}, {}, {}, {}); using no rotation", what, in.x, in.y, in.z,
                   in.w);
        out = glm::quat(1, 0, 0, 0);
        return false;
    }
    // A quaternion with w = 2 and zeros elsewhere has len2 = 4 and is scaled by 0.5 to unit
    // length. Since out is written on both paths, callers can go on without looking at the result.
    out = in * (1.0f / std::sqrt(len2));
    return true;
}

// One bad component discards all three: (3, NaN, 5) becomes the origin, not (3, 0, 5). SetPose and
// MoveKinematic do not use this; they refuse the call and keep the pose they have.
glm::vec3 CleanPosition(const glm::vec3& p, const char* what) {
    if (Finite(p)) return p;
    Log::Error("physics: {} has a non-finite position ({}, {}, {}); using the origin", what, p.x, p.y, p.z);
    return glm::vec3(0.0f);
}

// The caller picks the fallback: CreateBody passes a default, while SetDrag and SetFriction pass
// the current value, so a bad argument leaves that setting as it was.
float CleanNonNegative(float v, float fallback, const char* what) {
    if (Finite(v) && v >= 0.0f) return v;
    Log::Error("physics: {} {} must be a finite value >= 0; using {}", what, v, fallback);
    return fallback;
}

// Exponential damping that Bullet applies per step as (1 - d)^dt, chosen so one step divides the
// velocity by (1 + drag * dt).
float BulletDamping(float drag, float dt) {
    // Written as a negation so that a NaN drag also means no damping.
    if (!(drag > 0.0f)) return 0.0f;
    // With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.9804; raised to the 50th power that is
    // about 0.37, so d is about 0.63, and Bullet's (1 - 0.63)^0.02 gives back 0.98. The result
    // depends on dt, which is why Step recomputes the damping of all bodies when its length
    // changes.
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Replaces impossible sizes by the defaults, logging each. Returns false if the shape cannot exist.
bool CleanShape(ShapeDesc& s) {
    // Works in place on the copy that AddCollider or SetColliderShape then stores. A size of zero
    // passes and stays zero in the record; MakeShape raises it to kMinSize for Bullet.
    const ShapeDesc defaults;
    switch (s.type) {
        case ShapeType::Box:
            for (int i = 0; i < 3; ++i) {
                // Axes are judged one by one: of (1, -2, NaN) the 1 is kept and the other two take
                // their defaults.
                if (!Finite(s.halfExtents[i]) || s.halfExtents[i] < 0.0f) {
                    Log::Error("physics: box collider half extent {} on axis {} must be finite and >= 0; using {}",
                               s.halfExtents[i], "xyz"[i], defaults.halfExtents[i]);
                    s.halfExtents[i] = defaults.halfExtents[i];
                }
            }
            return true;
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            if (!Finite(s.radius) || s.radius < 0.0f) {
                Log::Error("physics: collider radius {} must be finite and >= 0; using {}", s.radius, defaults.radius);
                s.radius = defaults.radius;
            }
            // Height and axis are checked for capsules alone; a sphere may carry whatever values
            // it likes there, as nothing reads them.
            if (s.type == ShapeType::Capsule && (!Finite(s.height) || s.height < 0.0f)) {
                Log::Error("physics: capsule collider height {} must be finite and >= 0; using {}", s.height,
                           defaults.height);
                s.height = defaults.height;
            }
            // The unsigned cast turns a negative value into a huge one, so a single comparison
            // covers both ends of the range.
            if (s.type == ShapeType::Capsule && unsigned(s.axis) > 2u) {
                Log::Error("physics: capsule collider axis {} is not x, y or z; using y", int(s.axis));
                s.axis = Axis::Y;
            }
            return true;
        case ShapeType::Mesh:
            // No default can replace a mesh, so the collider is refused. Later code relies on this
            // and reads mesh->Name() and mesh->Shape() without a null test.
            if (!s.mesh) {
                Log::Error("physics: mesh collider has no mesh; the collider is left out");
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                if (!Finite(s.meshScale[i])) {
                    Log::Error("physics: mesh collider '{}' scale {} on axis {} is not finite; using 1", s.mesh->Name(),
                               s.meshScale[i], "xyz"[i]);
                    s.meshScale[i] = 1.0f;
                }
                // Keeps the sign so a mirrored mesh stays mirrored: -0.00001 becomes -0.0001, and
                // 0 becomes 0.0001. The scale must not be zero because FillHit divides by it to
                // find texture coordinates.
                if (std::fabs(s.meshScale[i]) < kMinSize) s.meshScale[i] = s.meshScale[i] < 0.0f ? -kMinSize : kMinSize;
            }
            return true;
    }
    // Reached when the type holds a value outside the enum, for example one cast from bad data.
    Log::Error("physics: unknown collider shape {}; the collider is left out", int(s.type));
    return false;
}

std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
    // Raises each half extent to kMinSize, so a flat box with a zero side still has some
    // thickness. OverlapBox builds its probe here too, which gives it the same limits as a box
    // collider.
    const glm::vec3 he = glm::max(halfExtents, glm::vec3(kMinSize));
    auto box = std::make_unique<btBoxShape>(ToBt(he));
    // Bullet keeps the margin inside the box; it has to fit in the thinnest side.
    box->setMargin(std::min(kDefaultBoxMargin, 0.5f * std::min({he.x, he.y, he.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box:
            return MakeBox(s.halfExtents);
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
        case ShapeType::Capsule: {
            const float r = std::max(s.radius, kMinSize);
            // Height is measured from tip to tip, but Bullet wants the length of the cylinder
            // between the caps. Height 2 with radius 0.5 leaves 1; height 0.6 with the same radius
            // would leave -0.4, so it becomes 0 and the capsule is a sphere of that radius.
            const float cylinder = std::max(0.0f, s.height - 2.0f * r);
            switch (s.axis) {
                case Axis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
                case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                // Bullet's plain capsule already runs along Y, so this case leaves the switch and
                // uses it.
                case Axis::Y: break;
            }
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ShapeType::Mesh:
            // A scaled wrapper per collider: the collision tree is shared, the tags are per collider.
            return std::make_unique<btScaledBvhTriangleMeshShape>(&s.mesh->Shape(), ToBt(s.meshScale));
    }
    // CleanShape has turned unknown types away before the callers get here, so they use the result
    // without a null test.
    return nullptr;
}

// These volumes serve as weights for sharing a body's mass among its solid children in
// ComputeInertia. They come from the sizes in the record, so a collider with a zero side weighs
// nothing here even though its Bullet shape is slightly larger.
float Volume(const ShapeDesc& s) {
    constexpr float kPi = 3.14159265358979f;
    switch (s.type) {
        case ShapeType::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule: {
            // Radius 0.5 and height 2 give a cylinder of length 1 and a volume of 0.785 * (1 +
            // 0.667), about 1.31; the two caps together make one sphere.
            const float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
            return kPi * s.radius * s.radius * (cyl + 4.0f / 3.0f * s.radius);
        }
        // Meshes become satellites, not compound children, so they take no share of the mass.
        case ShapeType::Mesh: return 0.0f;
    }
    return 0.0f;
}

}  // namespace

// --- Records ------------------------------------------------------------------------------------

struct ColliderRec {
    // Set when the collider is added and not changed afterwards: a collider stays with one body
    // for its whole life.
    BodyId body;
    // The cleaned description. shapeNative is built from it, so the two have to be replaced
    // together.
    ShapeDesc shape;
    glm::vec3 localPosition{0.0f};
    // Of unit length, since writes go through CleanRotation.
    glm::quat localRotation{1, 0, 0, 0};
    uint32_t layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    uint64_t userData = 0;
    // Owned here, while the compound or the satellite holds a bare pointer to it. The body must
    // therefore be detached before this shape is replaced or the record is freed.
    std::unique_ptr<btCollisionShape> shapeNative;
    // Triggers and meshes are objects of their own that follow the body; other solids are children of
    // the body's compound shape.
    std::unique_ptr<btCollisionObject> satellite;
    // Position in the body's compound, or -1 while the collider is detached, disabled or a
    // satellite. Attach hands out new values, so an index must not be kept across a rebuild.
    int childIndex = -1;

    btTransform Local() const { return ToBt(localPosition, localRotation); }
};

// Holds the wanted settings together with the Bullet objects made from them. The settings are the
// source: a static body has mass 0 in Bullet but keeps its own mass here, ready for a later change
// to dynamic.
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

    // Declared before rb, and so destroyed after it, because rb may be pointing at this shape.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<uint32_t> colliders;       // collider slots, in the order they were added
    std::vector<uint32_t> childColliders;  // compound child index -> collider slot
    std::vector<uint32_t> joints;          // joint slots with this body at either end
    // Bit n stands for layer n. The broadphase sees the whole compound as one object, so it tests
    // this union first and CollidersMayTouch sorts out the single children later.
    uint32_t solidLayers = 0;              // layers of the compound's children
    // Set by Attach so that SyncSatellites can skip bodies without any.
    bool hasSatellites = false;
    // True while a MoveKinematic target waits for the next step. Clearing it cancels the move even
    // though the body's id stays in kinematicMoves, as ApplyKinematicMoves skips ids without a
    // target.
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();
    // Sum of AddTorque calls in Acceleration mode, in rad/s². Bullet's torque call would divide by
    // the inertia, so Step turns this into a velocity change itself and then zeroes it.
    glm::vec3 pendingAngularAcceleration{0.0f};
};

// End a is a real body; b is the null id when the joint ties a to the world.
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
    // Bullet writes the solved forces through a bare pointer to this object, so it has to live as
    // long as the constraint.
    std::unique_ptr<btJointFeedback> feedback;
    // Set when a threshold is passed and not cleared again. The record stays valid, without a
    // constraint in the world, until the joint is destroyed.
    bool broken = false;
    // Mirrors whether Bullet's world holds the constraint, so that it is neither added nor removed
    // twice.
    bool inWorld = false;
    float lastForce = 0.0f;
    float lastTorque = 0.0f;
};

// --- World internals ----------------------------------------------------------------------------

namespace {
// Declared ahead because Impl's constructor stores its address, while its body needs the finished
// Impl.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1);
}

struct PhysicsWorld::Impl {
    // Bullet asks this for every new broadphase pair; layers, trigger rules and joints decide.
    struct PairFilter : btOverlapFilterCallback {
        Impl* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // Objects put into the Bullet world directly, for instance through Native(), carry no
            // tag of ours and have no record to look up, so they get Bullet's usual group and mask
            // test.
            if (o0->getUserPointer() != w || o1->getUserPointer() != w)
                return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                       (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
            return w->ObjectsMayPair(*o0, *o1);
        }
    };

    // The world keeps pointers to the four objects before it, so they come first: members are
    // built in this order and destroyed in the reverse one.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Given to a body without solid children, so that Bullet has a shape to ask for bounds.
    btEmptyShape emptyShape;
    PairFilter pairFilter;

    SlotPool<BodyRec, BodyId> bodies;
    SlotPool<ColliderRec, ColliderId> colliders;
    SlotPool<JointRec, JointId> joints;
    LayerMatrix layers;
    ContactTracker tracker;
    PhysicsEvents events;
    // Ids and not pointers, because a body may be destroyed between MoveKinematic and the next
    // step.
    std::vector<BodyId> kinematicMoves;
    // The step length that the current damping values were computed for.
    float dampingStep = PhysicsWorld::kFixedStep;
    // Set after a step, because Bullet takes the bounds before it moves the bodies. Queries call
    // RefreshBounds first; without it a ray could miss a body that has just moved.
    bool aabbsStale = false;

    Impl() {
        pairFilter.w = this;
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Only moving (active) objects need their bounds refreshed each step; static ones are updated
        // when they are placed.
        world.setForceUpdateAllAabbs(false);
        // These two callbacks are globals in Bullet and shared by all worlds in the process, so
        // the function cannot be tied to this Impl; it finds its world through the shapes' user
        // pointers.
        gCompoundChildShapePairCallback = &ChildShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    }

    ~Impl() {
        // Constraints refer to bodies, so they leave first. Both have to be out of the world
        // before the pools, destroyed ahead of it, free the Bullet objects it would still point
        // at.
        for (uint32_t i = 0; i < joints.Capacity(); ++i)
            if (joints.IsLive(i) && joints[i].inWorld) world.removeConstraint(joints[i].constraint.get());
        for (uint32_t i = 0; i < bodies.Capacity(); ++i)
            if (bodies.IsLive(i)) Detach(i);
    }

    // --- Look-ups ---

    BodyRec* Body(BodyId id) {
        // For ids that the caller is expected to keep valid. Where asserts are compiled out a
        // stale id gives null, which is why callers still test the result. Code for which a stale
        // id is normal, such as SyncJoint or IsValid, uses Find directly.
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
        // A satellite stores its collider slot in the second user index. A body's own object has
        // -1 there, and the part number picks the collider: with childColliders {7, 9}, part 1 is
        // slot 9. A part outside the list gives -1, which callers take as no collider.
        if (o.getUserIndex2() >= 0) return o.getUserIndex2();
        const BodyRec& b = bodies[uint32_t(o.getUserIndex())];
        if (part < 0 || size_t(part) >= b.childColliders.size()) return -1;
        return int(b.childColliders[size_t(part)]);
    }

    bool JointKeepsApart(uint32_t b0, uint32_t b1) const {
        const BodyRec& a = bodies[b0];
        // One body's list is enough, since CreateJoint enters a joint at both of its ends.
        for (uint32_t ji : a.joints) {
            const JointRec& j = joints[ji];
            if (j.broken || j.collideConnected) continue;
            // j.b is tested as well as its index because a null id has index 0: without that test
            // a joint to the world would seem to link its body to the one in slot 0.
            if ((j.a.index == b0 && j.b && j.b.index == b1) || (j.a.index == b1 && j.b && j.b.index == b0)) return true;
        }
        return false;
    }

    bool ObjectsMayPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
        // Body slot and collider slot come from the tags that TagObject wrote, so an object must
        // be tagged before it enters the world.
        const uint32_t b0 = uint32_t(o0.getUserIndex()), b1 = uint32_t(o1.getUserIndex());
        if (b0 == b1) return false;  // a body's colliders never see each other
        const int c0 = o0.getUserIndex2(), c1 = o1.getUserIndex2();
        const bool trigger0 = c0 >= 0 && colliders[uint32_t(c0)].isTrigger;
        const bool trigger1 = c1 >= 0 && colliders[uint32_t(c1)].isTrigger;
        // Triggers skip both tests below: they are reported between static and kinematic bodies
        // too, and between bodies that a joint holds together.
        if (!trigger0 && !trigger1) {
            // Solids only matter where something can be pushed.
            if (bodies[b0].type != BodyType::Dynamic && bodies[b1].type != BodyType::Dynamic) return false;
            if (JointKeepsApart(b0, b1)) return false;
        }
        // A satellite has the bit of its own layer, a body object the union of its children's.
        // Children on layers 2 and 5 give 4 + 32 = 36, and the pair is let through if either layer
        // may meet the other side.
        const uint32_t mask0 = c0 >= 0 ? 1u << colliders[uint32_t(c0)].layer : bodies[b0].solidLayers;
        const uint32_t mask1 = c1 >= 0 ? 1u << colliders[uint32_t(c1)].layer : bodies[b1].solidLayers;
        return layers.AnyCollide(mask0, mask1);
    }

    bool CollidersMayTouch(int c0, int c1) const {
        // An index that names no live collider filters nothing and leaves the contact to Bullet.
        if (c0 < 0 || c1 < 0 || !colliders.IsLive(uint32_t(c0)) || !colliders.IsLive(uint32_t(c1))) return true;
        const ColliderRec& x = colliders[uint32_t(c0)];
        const ColliderRec& y = colliders[uint32_t(c1)];
        // The exact test behind the coarse union in ObjectsMayPair: of two children on different
        // layers, one may touch the other object while its neighbour passes through.
        return x.body.index != y.body.index && layers.Collide(x.layer, y.layer);
    }

    bool ColliderMatches(int ci, const QueryFilter& f) const {
        const ColliderRec& c = colliders[uint32_t(ci)];
        // Layers stay within 0..31 because AddCollider and SetColliderLayer turn others away; the
        // shift depends on that.
        return c.enabled && ((f.layerMask >> c.layer) & 1u) && (!c.isTrigger || f.includeTriggers);
    }

    bool ObjectMayMatch(const btCollisionObject& o, const QueryFilter& f) const {
        if (!IsOurs(o)) return false;
        if (o.getUserIndex2() >= 0) return ColliderMatches(o.getUserIndex2(), f);
        // Coarse for a compound: one child on a wanted layer lets the whole object through, so
        // collectors ask ColliderMatches again for the child that was hit.
        return (bodies[uint32_t(o.getUserIndex())].solidLayers & f.layerMask) != 0;
    }

    // --- Body assembly ---

    void TagObject(btCollisionObject& o, uint32_t body, int collider) {
        // The pointer tells our objects from foreign ones and one world from another. The collider
        // is -1 for a body's own object, where the part number decides instead.
        o.setUserPointer(this);
        o.setUserIndex(int(body));
        o.setUserIndex2(collider);
    }

    // Takes the body and its satellites out of the world and empties its compound. Joints stay.
    void Detach(uint32_t bi) {
        BodyRec& b = bodies[bi];
        // An object has a broadphase handle while it is in the world. Testing it lets Detach run
        // on a disabled body, or twice in a row, without removing something that is not there.
        if (b.rb->getBroadphaseHandle()) world.removeRigidBody(b.rb.get());
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            // The satellite leaves the world but is kept, so Attach can use it again.
            if (c.satellite && c.satellite->getBroadphaseHandle()) world.removeCollisionObject(c.satellite.get());
            c.childIndex = -1;
        }
        while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        // The compound was emptied from the end, as Bullet fills a gap with the last child. The
        // list goes with it, so that no child index outlives its shape.
        b.childColliders.clear();
        b.solidLayers = 0;
        // Keeps the body on a valid shape until Attach chooses one.
        b.rb->setCollisionShape(&emptyShape);
    }

    // Builds the compound and satellites from the body's colliders and, if enabled, puts it all back.
    void Attach(uint32_t bi) {
        // Expects a new body or one that Detach has just emptied: children, childColliders and
        // solidLayers are added to here and not reset, so attaching twice would enter them twice.
        BodyRec& b = bodies[bi];
        b.hasSatellites = false;
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            const bool inUse = b.enabled && c.enabled;
            const bool separate = c.isTrigger || c.shape.type == ShapeType::Mesh;
            // Frees the satellite of a collider that was disabled or now belongs in the compound.
            // Detach has already taken it out of the world, so nothing there points at it.
            if (!inUse || !separate) c.satellite.reset();
            if (!inUse) continue;
            if (separate) {
                if (!c.satellite) c.satellite = std::make_unique<btCollisionObject>();
                btCollisionObject& s = *c.satellite;
                s.setCollisionShape(c.shapeNative.get());
                TagObject(s, bi, int(ci));
                // Satellites of dynamic bodies are kinematic too: SyncSatellites places them, and
                // the solver must not. A trigger also loses its contact response, so Bullet finds
                // its contacts without pushing anything.
                int flags = b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                       : btCollisionObject::CF_KINEMATIC_OBJECT;
                if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                s.setCollisionFlags(flags);
                s.setFriction(b.friction);
                s.setRestitution(b.restitution);
                b.hasSatellites = true;
            } else {
                // Read before the child is added, so it equals the index the child gets, and also
                // the place of the collider in childColliders. ColliderOf relies on the two lists
                // running in step.
                c.childIndex = b.compound->getNumChildShapes();
                b.compound->addChildShape(c.Local(), c.shapeNative.get());
                b.childColliders.push_back(ci);
                b.solidLayers |= 1u << c.layer;
            }
        }
        b.rb->setCollisionShape(b.compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(b.compound.get())
                                                                   : &emptyShape);
        // Comes after the loop because the inertia is summed over childColliders, and before
        // addRigidBody because Bullet looks at the static flag when it files the body.
        ApplyDynamics(b);
        SyncSatellites(b);
        // A disabled body keeps its Bullet object and settings, but neither it nor a satellite is
        // in the world.
        if (!b.enabled) return;
        // Group 1 with mask -1 passes Bullet's own group test; the real decision is made in
        // PairFilter.
        world.addRigidBody(b.rb.get(), 1, -1);
        // No sleeping: a resting body stays in every trigger and contact test. Static bodies sleep
        // (Bullet's default for them) since nothing ever needs to wake them.
        if (b.type != BodyType::Static) b.rb->forceActivationState(DISABLE_DEACTIVATION);
        // addRigidBody hands out the world's gravity itself, so the body's own choice is written
        // again after it.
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
        // Sleeping objects are left out of the per-step refresh, so a static body's bounds have to
        // be right from here on.
        world.updateSingleAabb(b.rb.get());
    }

    // Makes Bullet ask PairFilter again: leaving the world drops the object's broadphase pairs and
    // coming back makes new ones. Anything the filter reads, such as layers, types or joints, must
    // be updated before this call.
    void Rebuild(uint32_t bi) {
        Detach(bi);
        Attach(bi);
    }

    // Gives the diagonal moments about the body origin, which serves as the centre of mass.
    // Satellites add nothing.
    btVector3 ComputeInertia(const BodyRec& b) const {
        float total = 0.0f;
        for (uint32_t ci : b.childColliders) total += Volume(colliders[ci].shape);
        // A solid ball has 2/5 * m * r², which is 0.1 * m for r = 0.5. A dynamic body with nothing
        // but triggers can thus still be turned by torques.
        if (b.childColliders.empty()) return btVector3(1, 1, 1) * (0.1f * b.mass);  // a ball of 0.5 m radius
        glm::mat3 inertia(0.0f);
        for (uint32_t ci : b.childColliders) {
            const ColliderRec& c = colliders[ci];
            // Volumes of 1 and 3 split a mass of 8 kg into 2 kg and 6 kg. If all volumes are zero
            // the children share equally, which avoids a division by zero.
            const float share = total > 0.0f ? Volume(c.shape) / total : 1.0f / float(b.childColliders.size());
            const float m = b.mass * share;
            btVector3 local;
            // About the shape's own centre and axes, which is why the child's rotation and offset
            // are worked in below.
            c.shapeNative->calculateLocalInertia(m, local);
            const glm::mat3 r = glm::mat3_cast(c.localRotation);
            const glm::mat3 diag(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z()));
            // A child of 2 kg at (3, 0, 0) adds 0 about x and 2 * 9 = 18 about y and z.
            const glm::vec3 d = c.localPosition;
            // Rotated into the body frame, then moved to the body origin (parallel axes).
            inertia += r * diag * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        // Bullet takes principal moments about the body axes; the products of inertia are dropped.
        const float floor = 1e-6f * b.mass;
        return btVector3(std::max(inertia[0][0], floor), std::max(inertia[1][1], floor), std::max(inertia[2][2], floor));
    }

    void ApplyDynamics(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        // Both type flags are cleared and the right one is set below; other flags on the object
        // survive.
        const int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            rb.setMassProps(b.mass, ComputeInertia(b));
            rb.setCollisionFlags(flags);
        } else {
            // Flags are written after setMassProps, because that call marks a body of zero mass as
            // static and a kinematic body would otherwise end up with both flags.
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.setCollisionFlags(flags | (b.type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                        : btCollisionObject::CF_STATIC_OBJECT));
            // A body that was dynamic until now would otherwise keep its last velocity.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        // A factor of 0 keeps forces and the solver from changing velocity along that axis. It
        // does not remove velocity already there; SetFreeze takes care of that.
        rb.setLinearFactor(btVector3(b.freezePosition.x ? 0 : 1, b.freezePosition.y ? 0 : 1, b.freezePosition.z ? 0 : 1));
        rb.setAngularFactor(btVector3(b.freezeRotation.x ? 0 : 1, b.freezeRotation.y ? 0 : 1, b.freezeRotation.z ? 0 : 1));
        rb.setFriction(b.friction);
        rb.setRestitution(b.restitution);
        rb.setDamping(BulletDamping(b.linearDrag, dampingStep), BulletDamping(b.angularDrag, dampingStep));
        // Brings the world-space inertia into line with the new moments and the current rotation.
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
            // Without the flag Bullet would give the body gravity again when it enters the world
            // or when the world's gravity changes.
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    void SyncSatellites(BodyRec& b) {
        if (!b.hasSatellites) return;
        // Must follow each change of the body's transform, as Bullet does not know that the
        // satellites belong to it. The body's pose is the only source; a satellite's own pose is
        // overwritten.
        const btTransform& t = b.rb->getWorldTransform();
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (!c.satellite) continue;
            // For an unrotated body at (10, 0, 0), a collider at local (0, 1, 0) lands at (10, 1,
            // 0).
            const btTransform w = t * c.Local();
            c.satellite->setWorldTransform(w);
            c.satellite->setInterpolationWorldTransform(w);
        }
    }

    void UpdateBounds(BodyRec& b) {
        // For poses changed between steps. Objects that are not in the world have no bounds there
        // to refresh.
        if (b.rb->getBroadphaseHandle()) world.updateSingleAabb(b.rb.get());
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.satellite && c.satellite->getBroadphaseHandle()) world.updateSingleAabb(c.satellite.get());
        }
    }

    void DropOverlaps(const BodyRec& b) {
        // Has to run while the colliders are still live, since the ids are looked up from their
        // slots.
        for (uint32_t ci : b.colliders) tracker.Drop(colliders.IdOf(ci), events);
    }

    // --- Joints ---

    void SyncJoint(uint32_t ji) {
        JointRec& j = joints[ji];
        const BodyRec* a = bodies.Find(j.a);
        const BodyRec* b = j.b ? bodies.Find(j.b) : nullptr;
        // The constraint belongs in the world while the joint is whole and its bodies exist and
        // are enabled. For a joint to the world, end a alone decides.
        const bool want = !j.broken && a && a->enabled && (!j.b || (b && b->enabled));
        // The false leaves collisions between the two bodies switched on in Bullet;
        // JointKeepsApart filters them instead.
        if (want && !j.inWorld) world.addConstraint(j.constraint.get(), false);
        if (!want && j.inWorld) world.removeConstraint(j.constraint.get());
        j.inWorld = want;
    }

    void ForgetJoint(BodyId body, uint32_t ji) {
        // A body that is already gone has no list to clean, so a failed look-up is fine here.
        if (BodyRec* b = bodies.Find(body)) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), ji), b->joints.end());
    }

    void DestroyJoint(uint32_t ji) {
        JointRec& j = joints[ji];
        if (j.inWorld) world.removeConstraint(j.constraint.get());
        j.inWorld = false;
        // Copied because the record is freed below, while the ids are needed after that.
        const BodyId a = j.a, b = j.b;
        // Only a joint that still keeps two bodies apart needs a new filter pass: a broken one had
        // its pass in CheckJoints, and one with collideConnected did not filter.
        const bool refilter = !j.broken && !j.collideConnected && b;
        // Both lists drop the slot before it is freed, or JointKeepsApart would read a dead record
        // during the rebuild below.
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
            // Broken joints and those with a disabled body have no fresh feedback.
            if (!j.inWorld) continue;
            const btJointFeedback& fb = *j.feedback;
            // Frozen axes zero one side's share; the larger side is the joint's force.
            const btVector3 force = fb.m_appliedForceBodyA.length2() >= fb.m_appliedForceBodyB.length2()
                                        ? fb.m_appliedForceBodyA
                                        : -fb.m_appliedForceBodyB;
            const btRigidBody& rbA = j.constraint->getRigidBodyA();
            // World-space arm from body A's centre to the anchor. Bullet reports torque about the
            // centre, which includes the turning effect of the force itself: with an arm of (2, 0,
            // 0) and a force of (0, 10, 0) that is 20 about z, and it is taken off below to leave
            // the torque about the anchor.
            const btVector3 lever = rbA.getWorldTransform() * ToBt(j.anchor) - rbA.getWorldTransform().getOrigin();
            j.lastForce = force.length();
            j.lastTorque = (fb.m_appliedTorqueBodyA - lever.cross(fb.m_appliedForceBodyA)).length();
            // Either threshold is enough. A value exactly at the limit holds, and infinity cannot
            // be passed.
            if (j.lastForce > j.breakForce || j.lastTorque > j.breakTorque) {
                JointBreakEvent e;
                e.joint = joints.IdOf(ji);
                e.userData = j.userData;
                e.force = j.lastForce;
                e.torque = j.lastTorque;
                e.breakForce = j.breakForce;
                events.jointBreaks.push_back(e);
                // Set before the two calls below because both depend on it: SyncJoint takes the
                // constraint out, and the rebuild lets the bodies pair again.
                j.broken = true;
                // The event carries the breaking values; from here on the getters report no load.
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
            // Skips bodies destroyed since the call and moves cancelled by SetPose, a type change
            // or an enable change. It also makes a second entry for the same body harmless.
            if (!b || !b->hasTarget) continue;
            b->hasTarget = false;
            // Only the current transform moves; Bullet derives the velocity from the previous one.
            b->rb->setWorldTransform(b->target);
            SyncSatellites(*b);
        }
        kinematicMoves.clear();
    }

    void ScanContacts() {
        // The touching pairs are gathered afresh each step: all of them are observed between
        // BeginStep and EndStep, and EndStep gets the event list to report into.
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
                // For a compound, the manifold point's index is the child that touched, so
                // contacts are told apart by collider even when one manifold covers several.
                const int c0 = ColliderOf(*o0, pt.m_index0);
                const int c1 = ColliderOf(*o1, pt.m_index1);
                if (c0 < 0 || c1 < 0) continue;
                const ColliderRec& x = colliders[uint32_t(c0)];
                const ColliderRec& y = colliders[uint32_t(c1)];
                const bool trigger = x.isTrigger || y.isTrigger;
                // With a gap of 0.005 two solids count as touching, while a trigger does not see
                // the other collider yet.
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
                // A solid with id 4 and a trigger with id 9 are swapped although 4 is lower, so
                // the trigger ends up as a. The normal turns round with them, because it must
                // point from b to a.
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
        // Costs a pass over the objects at most once after a step, and nothing if no query is
        // made.
        if (!aabbsStale) return;
        world.updateAabbs();
        aabbsStale = false;
    }

    void Step(float dt) {
        // The negated comparison also rejects NaN. A skipped step applies no pending moves or
        // accelerations; they wait for the next valid one.
        if (!(dt > 0.0f) || !Finite(dt)) {
            Log::Error("physics: step length {} s is not a positive time; the step is skipped", dt);
            return;
        }
        // Damping values hold for one step length, see BulletDamping. With a constant step this
        // loop runs at most once.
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
            // Bullet limits a motor by impulse per step and not by torque: 50 N·m over 0.02 s is
            // an impulse of 1. It is handed over again each step because dt may differ.
            static_cast<btHingeConstraint*>(j.constraint.get())->enableAngularMotor(true, j.motorSpeed, j.motorMaxTorque * dt);
        }
        // Comes before the simulation so that Bullet sees the move within this step and pushes
        // other bodies accordingly.
        ApplyKinematicMoves();
        for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
            if (!bodies.IsLive(i)) continue;
            BodyRec& b = bodies[i];
            if (b.pendingAngularAcceleration == glm::vec3(0.0f)) continue;
            // 10 rad/s² over 0.02 s adds 0.2 rad/s, less any frozen axes. For a body that is no
            // longer dynamic the sum is simply dropped.
            if (b.type == BodyType::Dynamic)
                b.rb->setAngularVelocity(b.rb->getAngularVelocity() +
                                         ToBt(b.pendingAngularAcceleration * dt) * b.rb->getAngularFactor());
            b.pendingAngularAcceleration = glm::vec3(0.0f);
        }

        // With zero substeps Bullet takes a single step of exactly dt and keeps no remainder of
        // its own, so the caller alone decides the step length.
        world.stepSimulation(dt, 0, dt);

        // Dynamic bodies were moved by the solver just now; satellites of kinematic ones were
        // placed in ApplyKinematicMoves.
        for (uint32_t i = 0; i < bodies.Capacity(); ++i)
            if (bodies.IsLive(i) && bodies[i].type == BodyType::Dynamic) SyncSatellites(bodies[i]);
        aabbsStale = true;
        // Contacts are read first because CheckJoints may rebuild a body, and that throws away the
        // body's manifolds.
        ScanContacts();
        CheckJoints();
    }

    // --- Queries ---

    struct RayCollector : btCollisionWorld::RayResultCallback {
        // A hit in slot numbers and ray fractions, turned into a RaycastHit by FillHit after the
        // search. A collider of -1 means that nothing was hit.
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

        // Sorts out whole objects before Bullet tests their shapes; addSingleResult then checks
        // the exact collider.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return w.ObjectMayMatch(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Bullet uses this one field for two things: the child index when the object is a
            // compound, and the triangle when it is a mesh. A shape with no parts may bring no
            // info at all.
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const int ci = w.ColliderOf(*r.m_collisionObject, part);
            // Returning the current fraction leaves the search as it was: the next child or object may match.
            if (ci < 0 || !w.ColliderMatches(ci, filter)) return m_closestHitFraction;
            Found f;
            f.collider = ci;
            f.fraction = r.m_hitFraction;
            f.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const bool isMesh = w.colliders[uint32_t(ci)].shape.type == ShapeType::Mesh;
            // For a compound, part was a child index and must not get out as a triangle number.
            f.triangle = isMesh ? part : -1;
            m_collisionObject = r.m_collisionObject;
            if (!all) {
                // Lowering the closest fraction tells Bullet to skip whatever lies farther away:
                // after a hit at 0.4, a shape at 0.7 need not be reported.
                if (f.fraction <= m_closestHitFraction) {
                    best = f;
                    m_closestHitFraction = f.fraction;
                }
                return m_closestHitFraction;
            }
            // Keeps one entry per collider, holding its nearest hit: a mesh struck at 0.6 and then
            // at 0.3 is listed once, at 0.3. The closest fraction is left alone in this mode so
            // that the search covers the whole ray.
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
        // A direction without length, a NaN, or a distance of zero or less gives no ray and,
        // without a log entry, no hits.
        if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || std::isnan(maxDistance) || !(maxDistance > 0.0f))
            return false;
        unit = direction / len;
        // An infinite distance, which game code uses as a default, would put the end point at
        // infinity, so the length is capped. The direction need not be of unit length: (0, 0, 2)
        // with distance 5 ends 5 units along z.
        length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
        from = ToBt(origin);
        to = ToBt(origin + unit * length);
        return true;
    }

    void FillHit(const RayCollector::Found& f, const glm::vec3& origin, const glm::vec3& unit, float length,
                 RaycastHit& hit) const {
        const ColliderRec& c = colliders[uint32_t(f.collider)];
        // A fraction of 0.25 on a ray of length 40 is a distance of 10. The point is worked out
        // from the ray, so it lies on it.
        hit.distance = f.fraction * length;
        hit.point = origin + unit * hit.distance;
        btVector3 n = f.normal;
        // A normal of zero length is passed on as it is, since dividing by its length would give
        // NaN.
        if (n.length2() > 0) n.normalize();
        hit.normal = ToGlm(n);
        hit.collider = colliders.IdOf(uint32_t(f.collider));
        hit.body = c.body;
        hit.userData = c.userData;
        hit.triangleIndex = f.triangle;
        hit.hasTexCoord = false;
        hit.texCoord = glm::vec2(0.0f);
        // Needs a struck triangle, so compound children and other simple shapes leave the zero
        // coordinates set above.
        if (f.triangle >= 0 && c.satellite && c.shape.mesh && c.shape.mesh->HasTexCoords()) {
            // Brings the hit point into the satellite's space, where the mesh still has its scale;
            // dividing by the scale gives mesh coordinates. At scale 2, a local x of 3 is 1.5 on
            // the mesh.
            const glm::vec3 scaled = ToGlm(c.satellite->getWorldTransform().invXform(ToBt(hit.point)));
            hit.texCoord = c.shape.mesh->TexCoordAt(size_t(f.triangle), scaled / c.shape.meshScale);
            hit.hasTexCoord = true;
        }
    }

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const Impl& w;
        const QueryFilter& filter;
        // Kept to tell which side of a reported contact is the probe.
        const btCollisionObject& probe;
        std::vector<ColliderId>& out;
        OverlapCollector(const Impl& world, const QueryFilter& f, const btCollisionObject& p, std::vector<ColliderId>& o)
            : w(world), filter(f), probe(p), out(o) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return w.ObjectMayMatch(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports near misses; a positive distance means that the surfaces are
            // still apart.
            if (cp.getDistance() > 0.0f) return 0;
            // Bullet may hand over the two objects in either order, and the child index must come
            // from the same side as the object.
            const bool probeFirst = w0->getCollisionObject() == &probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            const int ci = w.ColliderOf(*other, probeFirst ? index1 : index0);
            if (ci < 0 || !w.ColliderMatches(ci, filter)) return 0;
            const ColliderId id = w.colliders.IdOf(uint32_t(ci));
            // A collider can touch the probe at several points but is to be listed once. The
            // search is linear, which suits short result lists.
            if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
            return 0;
        }
    };

    void Overlap(btCollisionShape& shape, const btTransform& pose, std::vector<ColliderId>& out, const QueryFilter& f) {
        RefreshBounds();
        // Lives on the stack and does not enter the world; contactTest compares it with the
        // objects that are there.
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        OverlapCollector cb(*this, f, probe, out);
        world.contactTest(&probe, cb);
    }
};

namespace {
// Compound children on different layers: Bullet asks per child pair, with only the shapes at hand.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    // The pointer and the slot were put on the shape by AddCollider or SetColliderShape. Shapes
    // that carry none, or that belong to different worlds, are not filtered.
    auto* w = static_cast<const PhysicsWorld::Impl*>(s0->getUserPointer());
    if (!w || w != s1->getUserPointer()) return true;
    return w->CollidersMayTouch(s0->getUserIndex(), s1->getUserIndex());
}
}  // namespace

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { m_impl->Step(dt); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("physics: gravity ({}, {}, {}) is not finite; keeping the current gravity", gravity.x, gravity.y,
                   gravity.z);
        return;
    }
    Impl& w = *m_impl;
    w.world.setGravity(ToBt(gravity));
    // Goes over all records, as Bullet passes new gravity on to bodies in its world and would
    // leave out the disabled ones.
    for (uint32_t i = 0; i < w.bodies.Capacity(); ++i)
        if (w.bodies.IsLive(i)) w.ApplyGravity(w.bodies[i]);
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(m_impl->world.getGravity()); }

void PhysicsWorld::SetLayersCollide(uint32_t layerA, uint32_t layerB, bool collide) {
    Impl& w = *m_impl;
    if (layerA >= LayerMatrix::kLayerCount || layerB >= LayerMatrix::kLayerCount) {
        Log::Error("physics: layers {} and {} must both be 0..31; the layer matrix is unchanged", layerA, layerB);
        return;
    }
    // Stops here when nothing changes, which saves rebuilding all bodies.
    if (w.layers.Collide(layerA, layerB) == collide) return;
    w.layers.Set(layerA, layerB, collide);
    if (!collide) {
        // Runs after the matrix is changed, because the test reads the new entry. It ends the
        // contacts the layers may no longer have now, not at the next step. Switching layers on
        // needs no such pass: new contacts are found by the next scan.
        w.tracker.DropWhere(
            [&](const ContactTracker::Contact& c) {
                const ColliderRec* x = w.colliders.Find(c.a);
                const ColliderRec* y = w.colliders.Find(c.b);
                return x && y && !w.layers.Collide(x->layer, y->layer);
            },
            w.events);
    }
    // Existing broadphase pairs were filtered with the old matrix.
    for (uint32_t i = 0; i < w.bodies.Capacity(); ++i)
        if (w.bodies.IsLive(i)) w.Rebuild(i);
}

bool PhysicsWorld::LayersCollide(uint32_t layerA, uint32_t layerB) const { return m_impl->layers.Collide(layerA, layerB); }

void PhysicsWorld::DrainEvents(PhysicsEvents& out) {
    // Emptied before the swaps, so the pending lists take over empty vectors whose memory is
    // reused. Events raised while the caller works through its batch collect separately for the
    // next call.
    out.Clear();
    std::swap(out.triggers, m_impl->events.triggers);
    std::swap(out.collisions, m_impl->events.collisions);
    std::swap(out.jointBreaks, m_impl->events.jointBreaks);
}

const PhysicsEvents& PhysicsWorld::PendingEvents() const { return m_impl->events; }

// --- Bodies ------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *m_impl;
    const BodyId id = w.bodies.Allocate();
    BodyRec& b = w.bodies[id.index];
    b.type = desc.type;
    // The unsigned comparison catches negative values as well as ones past the last type.
    if (unsigned(desc.type) > unsigned(BodyType::Dynamic)) {
        Log::Error("physics: unknown body type {}; using static", int(desc.type));
        b.type = BodyType::Static;
    }
    b.mass = desc.mass;
    if (!Finite(desc.mass) || !(desc.mass > 0.0f)) {
        Log::Error("physics: body mass {} kg must be finite and > 0; using 1 kg", desc.mass);
        b.mass = 1.0f;
    }
    b.linearDrag = CleanNonNegative(desc.linearDrag, 0.0f, "body linear drag");
    b.angularDrag = CleanNonNegative(desc.angularDrag, 0.05f, "body angular drag");
    b.friction = CleanNonNegative(desc.friction, 0.6f, "body friction");
    b.restitution = CleanNonNegative(desc.restitution, 0.0f, "body restitution");
    b.useGravity = desc.useGravity;
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.enabled = desc.enabled;
    b.userData = desc.userData;
    glm::quat rotation;
    CleanRotation(desc.rotation, rotation, "new body");
    const glm::vec3 position = CleanPosition(desc.position, "new body");

    b.compound = std::make_unique<btCompoundShape>(true, 2);
    // Mass 0 and the empty shape are just a start; Attach puts in the real mass, inertia, factors
    // and shape.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &w.emptyShape, btVector3(0, 0, 0));
    info.m_startWorldTransform = ToBt(position, rotation);
    b.rb = std::make_unique<btRigidBody>(info);
    // Tagged before Attach, because entering the world can make PairFilter read the tag at once.
    w.TagObject(*b.rb, id.index, -1);
    w.Attach(id.index);
    // Done after Attach, which sets the factors that take out frozen axes. A velocity that is not
    // finite is left at zero.
    if (b.type == BodyType::Dynamic) {
        if (Finite(desc.velocity)) b.rb->setLinearVelocity(ToBt(desc.velocity) * b.rb->getLinearFactor());
        if (Finite(desc.angularVelocity))
            b.rb->setAngularVelocity(ToBt(desc.angularVelocity) * b.rb->getAngularFactor());
    }
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    // First, while the colliders still have their ids, so that contacts on them can be reported as
    // ended.
    w.DropOverlaps(*b);
    // Takes the last joint until none is left, since DestroyJoint removes entries from this very
    // list and would upset an ordinary loop.
    while (!b->joints.empty()) {
        const uint32_t ji = b->joints.back();
        JointRec& j = w.joints[ji];
        j.collideConnected = true;  // no point re-filtering a body that is going away
        w.DestroyJoint(ji);
        b = w.bodies.Find(id);
    }
    // Bullet holds pointers to the shapes and satellites, so they leave the world before their
    // records are freed.
    w.Detach(id.index);
    for (uint32_t ci : b->colliders) w.colliders.Free(ci);
    b->colliders.clear();
    w.bodies.Free(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return m_impl->bodies.Find(id) != nullptr; }

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b || b->type == type) return;
    // Refuses the change if any collider is a mesh, even a disabled one, because enabling it later
    // makes no such check.
    if (type == BodyType::Dynamic) {
        for (uint32_t ci : b->colliders) {
            if (w.colliders[ci].shape.type == ShapeType::Mesh) {
                Log::Error("physics: a body with mesh collider '{}' cannot be dynamic; it stays {}",
                           w.colliders[ci].shape.mesh->Name(), b->type == BodyType::Static ? "static" : "kinematic");
                return;
            }
        }
    }
    // The type decides pairing, satellite flags and activation, so the body is rebuilt and not
    // just given new flags.
    b->type = type;
    b->hasTarget = false;
    w.Rebuild(id.index);
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b || b->enabled == enabled) return;
    // Contacts are ended before the rebuild takes the colliders out of the world.
    if (!enabled) w.DropOverlaps(*b);
    b->enabled = enabled;
    b->hasTarget = false;
    w.Rebuild(id.index);
    // A constraint needs both of its bodies in the world, so joints leave with a disabled body and
    // return once both ends are enabled.
    for (uint32_t ji : b->joints) w.SyncJoint(ji);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b && b->enabled;
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->userData : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t userData) {
    if (BodyRec* b = m_impl->Body(id)) b->userData = userData;
}

glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    // The pose as of now: a target queued by MoveKinematic does not show until a step has applied
    // it.
    return b ? ToGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    if (!Finite(position)) {
        Log::Error("physics: SetPose with a non-finite position ({}, {}, {}); the body stays where it is", position.x,
                   position.y, position.z);
        return;
    }
    glm::quat q;
    CleanRotation(rotation, q, "SetPose");
    const btTransform t = ToBt(position, q);
    b->rb->setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the difference between this transform and
    // the current one. Setting both makes the move a jump that pushes nothing with the speed of
    // travel.
    b->rb->setInterpolationWorldTransform(t);
    // A target queued earlier would otherwise pull the body away again in the next step.
    b->hasTarget = false;
    // A dynamic body keeps its velocity through the jump; a kinematic one drops what was derived
    // from its last move.
    if (b->type == BodyType::Kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rb->setInterpolationLinearVelocity(b->rb->getLinearVelocity());
    b->rb->setInterpolationAngularVelocity(b->rb->getAngularVelocity());
    w.SyncSatellites(*b);
    // Refreshed now so that queries made before the next step find the body in its new place.
    w.UpdateBounds(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    // Static and dynamic bodies have no swept move, so they jump to the pose at once.
    if (b->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    if (!Finite(position)) {
        Log::Error("physics: MoveKinematic with a non-finite position ({}, {}, {}); the body stays where it is",
                   position.x, position.y, position.z);
        return;
    }
    glm::quat q;
    CleanRotation(rotation, q, "MoveKinematic");
    // Queued once; a later call before the step just replaces the target. Moves to x = 1 and then
    // x = 2 end as one move to 2, with the velocity taken over the whole way.
    if (!b->hasTarget) w.kinematicMoves.push_back(id);
    b->hasTarget = true;
    b->target = ToBt(position, q);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    if (!Finite(mass) || !(mass > 0.0f)) {
        Log::Error("physics: body mass {} kg must be finite and > 0; the mass stays {} kg", mass, b->mass);
        return;
    }
    b->mass = mass;
    // More than the mass changes: inertia and the gravity force both follow from it. For a body
    // that is not dynamic, the new mass waits in the record.
    w.ApplyDynamics(*b);
}

void PhysicsWorld::SetDrag(BodyId id, float linearDrag, float angularDrag) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    b->linearDrag = CleanNonNegative(linearDrag, b->linearDrag, "body linear drag");
    b->angularDrag = CleanNonNegative(angularDrag, b->angularDrag, "body angular drag");
    // Uses the length of the last step; if the next one differs, Step computes the damping again.
    b->rb->setDamping(BulletDamping(b->linearDrag, w.dampingStep), BulletDamping(b->angularDrag, w.dampingStep));
}

float PhysicsWorld::GetLinearDrag(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->linearDrag : 0.0f;
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
    BodyRec* b = m_impl->Body(id);
    if (!b) return;
    b->useGravity = enabled;
    m_impl->ApplyGravity(*b);
}

bool PhysicsWorld::IsGravityEnabled(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetFreeze(BodyId id, const glm::bvec3& position, const glm::bvec3& rotation) {
    BodyRec* b = m_impl->Body(id);
    if (!b) return;
    b->freezePosition = position;
    b->freezeRotation = rotation;
    btRigidBody& rb = *b->rb;
    rb.setLinearFactor(btVector3(position.x ? 0 : 1, position.y ? 0 : 1, position.z ? 0 : 1));
    rb.setAngularFactor(btVector3(rotation.x ? 0 : 1, rotation.y ? 0 : 1, rotation.z ? 0 : 1));
    // The factors only hold back later changes, so motion already under way is removed here: (3,
    // -2, 1) with y frozen becomes (3, 0, 1). Unfreezing does not bring it back.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

glm::bvec3 PhysicsWorld::GetFreezePosition(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->freezePosition : glm::bvec3(false);
}

glm::bvec3 PhysicsWorld::GetFreezeRotation(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->freezeRotation : glm::bvec3(false);
}

void PhysicsWorld::SetFriction(BodyId id, float friction, float restitution) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    b->friction = CleanNonNegative(friction, b->friction, "body friction");
    b->restitution = CleanNonNegative(restitution, b->restitution, "body restitution");
    b->rb->setFriction(b->friction);
    b->rb->setRestitution(b->restitution);
    // Satellites are Bullet objects of their own and do not see the body's values.
    for (uint32_t ci : b->colliders) {
        if (btCollisionObject* s = w.colliders[ci].satellite.get()) {
            s->setFriction(b->friction);
            s->setRestitution(b->restitution);
        }
    }
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetPointVelocity(BodyId id, const glm::vec3& worldPoint) const {
    const BodyRec* b = m_impl->Body(id);
    if (!b) return glm::vec3(0.0f);
    // Adds the part due to turning: with no linear velocity, 2 rad/s about z gives a point 3 units
    // along x a velocity of (0, 6, 0).
    return ToGlm(b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getWorldTransform().getOrigin()));
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRec* b = m_impl->Body(id);
    // Calls on static and kinematic bodies do nothing and are not logged; their motion comes from
    // SetPose and MoveKinematic.
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(velocity)) {
        Log::Error("physics: SetVelocity with a non-finite velocity; ignored");
        return;
    }
    b->rb->setLinearVelocity(ToBt(velocity) * b->rb->getLinearFactor());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& angularVelocity) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(angularVelocity)) {
        Log::Error("physics: SetAngularVelocity with a non-finite angular velocity; ignored");
        return;
    }
    b->rb->setAngularVelocity(ToBt(angularVelocity) * b->rb->getAngularFactor());
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(force)) {
        Log::Error("physics: AddForce with a non-finite vector; ignored");
        return;
    }
    btRigidBody& rb = *b->rb;
    // For a 2 kg body, a vector of (6, 0, 0) and a step of 0.02 s, the speed gained is 0.06 with
    // Force, 0.12 with Acceleration, 3 with Impulse and 6 with VelocityChange. The first two add
    // up in Bullet until the step; the last two change the velocity at once.
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: rb.applyCentralForce(ToBt(force * b->mass)); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(ToBt(force * b->mass)); break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Error("physics: AddForceAtPosition with a non-finite vector; ignored");
        return;
    }
    btRigidBody& rb = *b->rb;
    // In world axes and measured from the body's centre, as Bullet expects; its distance from the
    // force's line is what turns the body.
    const btVector3 rel = ToBt(worldPoint) - rb.getWorldTransform().getOrigin();
    // These two modes ask for a result independent of mass, so the vector is multiplied by it. The
    // turning part scales with the mass too, but still depends on the inertia.
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBt(scaled ? force * b->mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb.applyForce(f, rel);
    else rb.applyImpulse(f, rel);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(torque)) {
        Log::Error("physics: AddTorque with a non-finite vector; ignored");
        return;
    }
    btRigidBody& rb = *b->rb;
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(ToBt(torque)); break;
        // Has to wait for Step, which knows the dt that turns it into a velocity.
        case ForceMode::Acceleration: b->pendingAngularAcceleration += torque; break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            // Sets the spin directly and so bypasses the inertia; the factor must be applied by
            // hand to respect frozen axes.
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque) * rb.getAngularFactor());
            break;
    }
}

// --- Colliders ---------------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderDesc& desc) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(bodyId);
    if (!b) return {};
    ShapeDesc shape = desc.shape;
    // The refusals come before Allocate, so a rejected collider leaves no slot behind and the
    // caller gets the null id.
    if (!CleanShape(shape)) return {};
    if (shape.type == ShapeType::Mesh && b->type == BodyType::Dynamic) {
        Log::Error("physics: mesh collider '{}' cannot go on a dynamic body; the collider is left out",
                   shape.mesh->Name());
        return {};
    }
    const ColliderId id = w.colliders.Allocate();
    ColliderRec& c = w.colliders[id.index];
    c.body = bodyId;
    c.shape = shape;
    c.localPosition = CleanPosition(desc.position, "collider");
    CleanRotation(desc.rotation, c.localRotation, "collider");
    c.layer = desc.layer;
    if (desc.layer >= LayerMatrix::kLayerCount) {
        Log::Error("physics: collider layer {} is not 0..31; using layer 0", desc.layer);
        c.layer = 0;
    }
    c.isTrigger = desc.isTrigger;
    // Solid is the closest thing a mesh can be, so the collider is kept and just loses its trigger
    // role.
    if (c.isTrigger && shape.type == ShapeType::Mesh) {
        Log::Error("physics: mesh collider '{}' cannot be a trigger (a mesh has no inside); it is solid",
                   shape.mesh->Name());
        c.isTrigger = false;
    }
    c.enabled = desc.enabled;
    c.userData = desc.userData;
    c.shapeNative = MakeShape(shape);
    // ChildShapesMayTouch gets nothing but shapes, so each one carries its world and its collider
    // slot.
    c.shapeNative->setUserPointer(&w);
    c.shapeNative->setUserIndex(int(id.index));
    // Attach builds the compound from nothing, so it is emptied first; otherwise the present
    // children would be entered a second time.
    w.Detach(bodyId.index);
    b->colliders.push_back(id.index);
    w.Attach(bodyId.index);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    w.tracker.Drop(id, w.events);
    // Copied, because the collider's record is gone by the time the body is attached again.
    const uint32_t bi = c->body.index;
    BodyRec& b = w.bodies[bi];
    // The compound or the world still points at this collider's shape and satellite, so they are
    // let go before the record is freed.
    w.Detach(bi);
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), id.index), b.colliders.end());
    w.colliders.Free(id.index);
    w.Attach(bi);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return m_impl->colliders.Find(id) != nullptr; }

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->body : BodyId{};
}

const ShapeDesc& PhysicsWorld::GetColliderShape(ColliderId id) const {
    // Returned for a bad id, so that the reference is valid in either case. Otherwise it refers to
    // the live record and follows later changes to the shape.
    static const ShapeDesc none;
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->shape : none;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& desc) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    ShapeDesc shape = desc;
    if (!CleanShape(shape)) return;
    const uint32_t bi = c->body.index;
    if (shape.type == ShapeType::Mesh && w.bodies[bi].type == BodyType::Dynamic) {
        Log::Error("physics: mesh collider '{}' cannot go on a dynamic body; the collider keeps its shape",
                   shape.mesh->Name());
        return;
    }
    // A mesh cannot be a trigger, so the collider turns solid. Its trigger overlaps are ended
    // first, while it still has that role.
    if (shape.type == ShapeType::Mesh && c->isTrigger) {
        w.tracker.Drop(id, w.events);
        c->isTrigger = false;
    }
    // Assigning the new shape destroys the old one, so the compound has to let go of it before
    // that.
    w.Detach(bi);
    c->shape = shape;
    c->shapeNative = MakeShape(shape);
    c->shapeNative->setUserPointer(&w);
    c->shapeNative->setUserIndex(int(id.index));
    w.Attach(bi);
}

void PhysicsWorld::SetColliderLocalPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    c->localPosition = CleanPosition(position, "collider");
    CleanRotation(rotation, c->localRotation, "collider");
    BodyRec& b = w.bodies[c->body.index];
    // A compound child is moved in place, which spares a rebuild and keeps the broadphase pairs.
    // The inertia depends on the child's offset, so it is computed again.
    if (c->childIndex >= 0) {
        b.compound->updateChildTransform(c->childIndex, c->Local(), true);
        w.ApplyDynamics(b);
    }
    // Covers the other case: a trigger or mesh takes up its new local pose here.
    w.SyncSatellites(b);
    w.UpdateBounds(b);
}

glm::vec3 PhysicsWorld::GetColliderLocalPosition(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->localPosition : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetColliderLocalRotation(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->localRotation : glm::quat(1, 0, 0, 0);
}

glm::vec3 PhysicsWorld::GetColliderWorldPosition(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    if (!c) return glm::vec3(0.0f);
    // Worked out from the body's pose, so it also holds for compound children and disabled
    // colliders, which have no Bullet object of their own.
    return ToGlm(m_impl->bodies[c->body.index].rb->getWorldTransform() * ToBt(c->localPosition));
}

glm::quat PhysicsWorld::GetColliderWorldRotation(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    if (!c) return glm::quat(1, 0, 0, 0);
    return ToGlm(m_impl->bodies[c->body.index].rb->getWorldTransform().getRotation()) * c->localRotation;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c || c->enabled == enabled) return;
    // Ends contacts now, while the collider is still in place; the rebuild then removes its shape
    // from the world.
    if (!enabled) w.tracker.Drop(id, w.events);
    c->enabled = enabled;
    w.Rebuild(c->body.index);
}

void PhysicsWorld::SetColliderLayer(ColliderId id, uint32_t layer) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    if (layer >= LayerMatrix::kLayerCount) {
        Log::Error("physics: collider layer {} is not 0..31; the collider stays on layer {}", layer, c->layer);
        return;
    }
    // Without this, setting the same layer again would end the current contacts and start them
    // anew.
    if (c->layer == layer) return;
    w.tracker.Drop(id, w.events);
    c->layer = layer;
    w.Rebuild(c->body.index);
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c || c->isTrigger == isTrigger) return;
    if (isTrigger && c->shape.type == ShapeType::Mesh) {
        Log::Error("physics: mesh collider '{}' cannot be a trigger (a mesh has no inside); it stays solid",
                   c->shape.mesh->Name());
        return;
    }
    // Contacts made in the old role are ended as such: an overlap that began as a trigger event
    // must not finish as a collision.
    w.tracker.Drop(id, w.events);
    c->isTrigger = isTrigger;
    w.Rebuild(c->body.index);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c && c->enabled;
}

uint32_t PhysicsWorld::GetColliderLayer(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->layer : 0;
}

bool PhysicsWorld::IsColliderTrigger(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c && c->isTrigger;
}

uint64_t PhysicsWorld::GetColliderUserData(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->userData : 0;
}

void PhysicsWorld::SetColliderUserData(ColliderId id, uint64_t userData) {
    if (ColliderRec* c = m_impl->Collider(id)) c->userData = userData;
}

// Answers from what the last scan saw, so a collider moved since then is judged by where it was in
// that step.
bool PhysicsWorld::AreTouching(ColliderId a, ColliderId b) const { return m_impl->tracker.IsTouching(a, b); }

// --- Joints ------------------------------------------------------------------------------------------

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    Impl& w = *m_impl;
    // Looked up with Find and not Body: a body that is gone is logged and gives the null id,
    // without an assert.
    BodyRec* a = w.bodies.Find(desc.bodyA);
    if (!a) {
        Log::Error("physics: joint without a valid first body; the joint is left out");
        return {};
    }
    BodyRec* b = nullptr;
    // The null id is a valid choice here and ties body A to the world.
    if (desc.bodyB) {
        b = w.bodies.Find(desc.bodyB);
        if (!b) {
            Log::Error("physics: joint's connected body no longer exists; the joint is left out");
            return {};
        }
        if (desc.bodyB == desc.bodyA) {
            Log::Error("physics: a joint cannot connect a body to itself; the joint is left out");
            return {};
        }
    }
    const glm::vec3 anchor = CleanPosition(desc.anchor, "joint anchor");
    glm::vec3 axis = desc.axis;
    if (!Finite(axis) || !(glm::length(axis) > 1e-6f)) {
        Log::Error("physics: hinge axis ({}, {}, {}) has no direction; using x", axis.x, axis.y, axis.z);
        axis = glm::vec3(1, 0, 0);
    }
    axis = glm::normalize(axis);

    btRigidBody& rbA = *a->rb;
    // Bullet wants two bodies for a constraint, so the world is represented by its shared fixed
    // body.
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    // The joint frame: at the anchor; for a hinge its Z runs along the axis (Bullet's hinge axis).
    btTransform frameA;
    frameA.setIdentity();
    frameA.setOrigin(ToBt(anchor));
    if (desc.type == JointType::Hinge) {
        const btVector3 z = ToBt(axis);
        btVector3 x, y;
        btPlaneSpace1(z, x, y);  // y = z × x: a proper rotation
        // The arguments go in row by row, so x, y and z become the columns of the matrix and its
        // third column is the hinge axis.
        frameA.setBasis(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
    }
    const btTransform bodyB = b ? rbB.getWorldTransform() : btTransform::getIdentity();
    // The same joint frame seen from B at this moment, so the present pose becomes the rest pose.
    // Without rotations, A at x = 5 with its anchor at 1 and B at x = 2 puts it at 5 + 1 - 2 = 4.
    const btTransform frameB = bodyB.inverse() * rbA.getWorldTransform() * frameA;

    std::unique_ptr<btTypedConstraint> constraint;
    if (desc.type == JointType::Hinge) {
        // With frame B as reference, Bullet's hinge angle and motor speed are those of A relative to B
        // about +axis: for a body hinged to the world, its own turn.
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, false);
        if (desc.useLimits) hinge->setLimit(desc.lowerAngle, desc.upperAngle);
        constraint = std::move(hinge);
    } else {
        constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
    }

    const JointId id = w.joints.Allocate();
    JointRec& j = w.joints[id.index];
    j.type = desc.type;
    j.a = desc.bodyA;
    j.b = desc.bodyB;
    j.anchor = anchor;
    // NaN would make each comparison in CheckJoints false, so it is stored plainly as a joint that
    // does not break.
    j.breakForce = std::isnan(desc.breakForce) ? std::numeric_limits<float>::infinity() : desc.breakForce;
    j.breakTorque = std::isnan(desc.breakTorque) ? std::numeric_limits<float>::infinity() : desc.breakTorque;
    j.collideConnected = desc.collideConnected;
    j.useMotor = desc.useMotor && desc.type == JointType::Hinge;
    j.motorSpeed = desc.motorSpeed;
    j.motorMaxTorque = CleanNonNegative(desc.motorMaxTorque, 0.0f, "hinge motor torque");
    j.userData = desc.userData;
    j.constraint = std::move(constraint);
    j.feedback = std::make_unique<btJointFeedback>();
    // Zeroed so that a reading taken before the first solve shows no load.
    j.feedback->m_appliedForceBodyA.setZero();
    j.feedback->m_appliedForceBodyB.setZero();
    j.feedback->m_appliedTorqueBodyA.setZero();
    j.feedback->m_appliedTorqueBodyB.setZero();
    // Breaking is judged on the total force after each step (see CheckJoints), not by Bullet's
    // per-row impulse threshold, which mixes torques with forces and under-reads diagonal loads.
    j.constraint->setJointFeedback(j.feedback.get());
    j.constraint->enableFeedback(true);
    j.constraint->setOverrideNumSolverIterations(kJointSolverIterations);

    // Entered at both ends before the rebuild below, since PairFilter finds the joint through
    // these lists.
    a->joints.push_back(id.index);
    if (b) b->joints.push_back(id.index);
    w.SyncJoint(id.index);
    // Broadphase pairs are filtered once, when made: rebuild so the two bodies' pair goes away.
    if (b && !j.collideConnected) w.Rebuild(desc.bodyA.index);
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (!m_impl->Joint(id)) return;
    m_impl->DestroyJoint(id.index);
}

bool PhysicsWorld::IsValid(JointId id) const { return m_impl->joints.Find(id) != nullptr; }

bool PhysicsWorld::IsJointBroken(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j && j->broken;
}

float PhysicsWorld::GetJointForce(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->lastForce : 0.0f;
}

float PhysicsWorld::GetJointTorque(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->lastTorque : 0.0f;
}

float PhysicsWorld::GetHingeAngle(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return 0.0f;
    // The type test above is what makes this cast valid; a fixed joint has no such angle and
    // reports 0.
    return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle();
}

void PhysicsWorld::SetJointBreakForce(JointId id, float breakForce, float breakTorque) {
    JointRec* j = m_impl->Joint(id);
    if (!j) return;
    // Takes effect at the next check after a step and does not mend a joint that has already
    // broken.
    j->breakForce = std::isnan(breakForce) ? std::numeric_limits<float>::infinity() : breakForce;
    j->breakTorque = std::isnan(breakTorque) ? std::numeric_limits<float>::infinity() : breakTorque;
}

void PhysicsWorld::SetHingeMotor(JointId id, bool enabled, float speed, float maxTorque) {
    JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return;
    // Only stored here: Step passes speed and torque to Bullet, as it needs dt to make the torque
    // an impulse.
    j->useMotor = enabled;
    j->motorSpeed = Finite(speed) ? speed : 0.0f;
    j->motorMaxTorque = CleanNonNegative(maxTorque, 0.0f, "hinge motor torque");
    // Must be done at once, because Step skips joints without a motor and would leave Bullet's
    // running.
    if (!enabled) static_cast<btHingeConstraint*>(j->constraint.get())->enableMotor(false);
}

void PhysicsWorld::SetHingeLimits(JointId id, bool enabled, float lowerAngle, float upperAngle) {
    JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return;
    auto* hinge = static_cast<btHingeConstraint*>(j->constraint.get());
    // Bullet reads lower > upper as "no limit".
    if (enabled) hinge->setLimit(lowerAngle, upperAngle);
    else hinge->setLimit(1.0f, -1.0f);
}

uint64_t PhysicsWorld::GetJointUserData(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->userData : 0;
}

// --- Queries -----------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) const {
    Impl& w = *m_impl;
    btVector3 from, to;
    float length;
    glm::vec3 unit;
    // On a bad ray or a miss, hit is left as the caller passed it.
    if (!w.RayEnds(origin, direction, maxDistance, from, to, length, unit)) return false;
    // Bodies have moved since Bullet last took their bounds, and the ray test picks its candidates
    // by them.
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
    // Switches the collector from the nearest hit to one hit per collider.
    cb.all = &found;
    w.world.rayTest(from, to, cb);
    hits.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) w.FillHit(found[i], origin, unit, length, hits[i]);
    // Bullet reports hits in the order of its search tree. Hits at equal distance are ordered by
    // collider id, so the result does not depend on that.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider < y.collider;
    });
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<ColliderId>& out,
                                 const QueryFilter& filter) const {
    // Cleared before the checks, so a refused query returns an empty list and not old results.
    out.clear();
    if (!Finite(center) || !Finite(radius) || radius < 0.0f) return;
    // A radius of 0 becomes a tiny sphere, which makes the call a test of a single point.
    btSphereShape sphere(std::max(radius, kMinSize));
    m_impl->Overlap(sphere, ToBt(center, glm::quat(1, 0, 0, 0)), out, filter);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                              std::vector<ColliderId>& out, const QueryFilter& filter) const {
    out.clear();
    // A rotation that is not finite ends the query here; one of zero length goes on to
    // CleanRotation, is logged and counts as no rotation.
    if (!Finite(center) || !Finite(halfExtents) || !Finite(rotation)) return;
    glm::quat q;
    CleanRotation(rotation, q, "OverlapBox");
    // Negative half extents are taken by their size, so (-1, 2, 1) is the same box as (1, 2, 1).
    auto box = MakeBox(glm::abs(halfExtents));
    m_impl->Overlap(*box, ToBt(center, q), out, filter);
}

// Objects added through this reference carry no tag, so contact events and queries pass over them.
btDiscreteDynamicsWorld& PhysicsWorld::Native() { return m_impl->world; }

btRigidBody* PhysicsWorld::NativeBody(BodyId id) {
    // A stale id simply gives null here, without the assert in Body. The pointer is good until the
    // body is destroyed.
    BodyRec* b = m_impl->bodies.Find(id);
    return b ? b->rb.get() : nullptr;
}

}  // namespace slipway
