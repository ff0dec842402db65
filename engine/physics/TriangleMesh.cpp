#include "engine/physics/TriangleMesh.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Log.hpp"

namespace slipway {

// The member order matters: the shape keeps a pointer to vertexArray, and being declared last it
// is destroyed first.
struct TriangleMesh::Native {
    btTriangleIndexVertexArray vertexArray;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Defined here because the unique_ptr to Native can only be destroyed where Native is a complete
// type.
TriangleMesh::~TriangleMesh() = default;

std::shared_ptr<const TriangleMesh> TriangleMesh::Create(std::string name, std::vector<glm::vec3> positions,
                                                         std::vector<uint32_t> indices,
                                                         std::vector<glm::vec2> texCoords) {
    if (indices.empty() || positions.empty()) {
        Log::Error("mesh collider '{}': no triangles ({} vertices, {} indices); the collider is left out",
                   name, positions.size(), indices.size());
        return nullptr;
    }
    if (indices.size() % 3 != 0) {
        Log::Error(
            "mesh collider '{}': {} indices is not a whole number of triangles; the collider is left out",
            name, indices.size());
        return nullptr;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size()) {
            Log::Error(
                "mesh collider '{}': index {} of triangle {} is {}, past the {} vertices; the collider is "
                "left out",
                name, i % 3, i / 3, indices[i], positions.size());
            return nullptr;
        }
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Log::Error("mesh collider '{}': vertex {} is not a finite position; the collider is left out",
                       name, i);
            return nullptr;
        }
    }
    if (!texCoords.empty() && texCoords.size() != positions.size()) {
        Log::Error(
            "mesh collider '{}': {} texture coordinates for {} vertices; ray hits on it will have none", name,
            texCoords.size(), positions.size());
        texCoords.clear();
    }

    std::shared_ptr<TriangleMesh> mesh(new TriangleMesh());
    mesh->m_name = std::move(name);
    mesh->m_positions = std::move(positions);
    mesh->m_indices = std::move(indices);
    mesh->m_texCoords = std::move(texCoords);
    mesh->m_native = std::make_unique<Native>();

    // Bullet reads the vertex and index arrays in place; they live as long as the mesh.
    btIndexedMesh part;
    part.m_numTriangles = int(mesh->m_indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->m_indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = int(mesh->m_positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->m_positions.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->m_native->vertexArray.addIndexedMesh(part, PHY_INTEGER);
    mesh->m_native->shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->m_native->vertexArray, true);
    return mesh;
}

// With corners (0,0,0), (2,0,0), (0,2,0) and point (1,0.5,0), d00 and d11 are 4, d01 is 0, d20 is
// 2 and d21 is 1. The denominator is 16, so v = 0.5, w = 0.25 and the first corner gets the
// remaining 0.25. Weights add up to 1 but are not clamped, so a point outside the triangle gets a
// negative one.
glm::vec3 TriangleMesh::Barycentric(size_t triangle, const glm::vec3& point) const {
    if (triangle >= TriangleCount()) return {1.0f, 0.0f, 0.0f};
    const glm::vec3& a = m_positions[m_indices[triangle * 3 + 0]];
    const glm::vec3& b = m_positions[m_indices[triangle * 3 + 1]];
    const glm::vec3& c = m_positions[m_indices[triangle * 3 + 2]];
    // Projection onto the triangle's plane via the normal equations, so a point a little off the
    // plane (float error of the hit) still gets sensible weights.
    const glm::vec3 e0 = b - a, e1 = c - a, d = point - a;
    const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(d, e0), d21 = glm::dot(d, e1);
    const float denom = d00 * d11 - d01 * d01;
    // The tolerance scales with the edge lengths, so small but well-shaped triangles pass. The
    // negated comparison also catches a NaN denominator.
    if (!(std::fabs(denom) > 1e-12f * (d00 * d11 + 1e-30f))) return {1.0f, 0.0f, 0.0f};
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    return {1.0f - v - w, v, w};
}

glm::vec2 TriangleMesh::TexCoordAt(size_t triangle, const glm::vec3& point) const {
    if (m_texCoords.empty() || triangle >= TriangleCount()) return glm::vec2(0.0f);
    const glm::vec3 w = Barycentric(triangle, point);
    return w.x * m_texCoords[m_indices[triangle * 3 + 0]] + w.y * m_texCoords[m_indices[triangle * 3 + 1]] +
           w.z * m_texCoords[m_indices[triangle * 3 + 2]];
}

btBvhTriangleMeshShape& TriangleMesh::Shape() const {
    return *m_native->shape;
}

}  // namespace slipway
