#pragma once
// Makes the physics components known to scene files: call once at start-up, before the first scene
// loads (calling again is harmless).
namespace slipway {

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, FixedJoint and
// HingeJoint (with their bases Collider and Joint).
void RegisterPhysicsComponents();

}  // namespace slipway
