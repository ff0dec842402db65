#pragma once
// ColliderDesc: the shape a collider has, where it sits on its body, and how it takes part in contacts
// (layer, trigger or solid). A body with several colliders behaves as one compound body.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace slipway {

class TriangleMesh;

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };
enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2.0f;          // Capsule: end to end, caps included; below 2 * radius it is a sphere
    Axis axis = Axis::Y;          // Capsule
    // Mesh: triangles in the collider's frame, stretched per axis by meshScale. Mesh colliders go on
    // static and kinematic bodies only and are surfaces: a volume inside a closed mesh touches nothing.
    std::shared_ptr<const TriangleMesh> mesh;
    glm::vec3 meshScale{1.0f};

    static ShapeDesc Box(const glm::vec3& halfExtents) {
        ShapeDesc s;
        s.type = ShapeType::Box;
        s.halfExtents = halfExtents;
        return s;
    }
    static ShapeDesc Sphere(float radius) {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        return s;
    }
    static ShapeDesc Capsule(float radius, float height, Axis axis = Axis::Y) {
        ShapeDesc s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = axis;
        return s;
    }
    static ShapeDesc Mesh(std::shared_ptr<const TriangleMesh> mesh,
                          const glm::vec3& scale = glm::vec3(1.0f)) {
        ShapeDesc s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(mesh);
        s.meshScale = scale;
        return s;
    }
};

struct ColliderDesc {
    ShapeDesc shape;
    glm::vec3 position{0.0f};  // pose relative to the body
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t layer = 0;      // 0..31, filtered by the world's layer matrix
    bool isTrigger = false;  // reports overlaps, pushes nothing
    bool enabled = true;
    uint64_t userData = 0;

    ColliderDesc() = default;
    ColliderDesc(ShapeDesc s) : shape(std::move(s)) {}
};

}  // namespace slipway
