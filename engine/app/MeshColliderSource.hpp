#pragma once
// The mesh colliders' default mesh: the mesh drawn by the MeshRenderer on the collider's object, with
// its texture coordinates, so content can put a MeshCollider beside a MeshRenderer and get ray hits
// that carry texture coordinates.
namespace slipway {

void InstallMeshColliderSource();

}  // namespace slipway
