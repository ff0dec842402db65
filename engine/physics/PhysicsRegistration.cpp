/*
 * Enters the physics component types in the ComponentRegistry under their class names, handing
 * each shape and joint type its base as a second template argument so that it takes over the
 * base's fields.
 */
#include "engine/physics/PhysicsRegistration.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace slipway {

void RegisterPhysicsComponents() {
    // Rigidbody names no base, so its place in the order is free.
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    // Bases first, so the shapes and joints inherit their fields.
    ComponentRegistry::Register<Collider>("Collider");
    ComponentRegistry::Register<BoxCollider, Collider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider, Collider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider, Collider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider, Collider>("MeshCollider");
    // Has to stay ahead of the two joint types below, which name it as their base.
    ComponentRegistry::Register<Joint>("Joint");
    ComponentRegistry::Register<FixedJoint, Joint>("FixedJoint");
    ComponentRegistry::Register<HingeJoint, Joint>("HingeJoint");
}

}  // namespace slipway
