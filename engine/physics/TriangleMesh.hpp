#pragma once
// TriangleMesh: indexed triangles (with optional per-vertex texture coordinates) shared by mesh
// colliders. Built once, immutable; ray hits on it interpolate the texture coordinates.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

class btBvhTriangleMeshShape;

namespace slipway {

class TriangleMesh {
public:
    // Checks the data and builds the collision tree. On bad data (no triangles, an index count that is
    // not a multiple of 3, an index past the vertices, a non-finite vertex) it logs an error naming
    // `name` and returns null. Texture coordinates must be empty or one per vertex; otherwise they are
    // dropped with an error and the mesh is built without them.
    static std::shared_ptr<const TriangleMesh> Create(std::string name, std::vector<glm::vec3> positions,
                                                      std::vector<uint32_t> indices,
                                                      std::vector<glm::vec2> texCoords = {});
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::string& Name() const { return m_name; }
    size_t TriangleCount() const { return m_indices.size() / 3; }
    bool HasTexCoords() const { return !m_texCoords.empty(); }
    const std::vector<glm::vec3>& Positions() const { return m_positions; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<glm::vec2>& TexCoords() const { return m_texCoords; }

    // Barycentric weights of `point` (in the mesh's frame, on or near the triangle's plane) for the
    // triangle's three corners; a degenerate triangle gives all weight to its first corner.
    glm::vec3 Barycentric(size_t triangle, const glm::vec3& point) const;
    // The texture coordinate at `point` on `triangle`; (0, 0) when the mesh has none.
    glm::vec2 TexCoordAt(size_t triangle, const glm::vec3& point) const;

    // The collision shape, shared by every collider that uses this mesh.
    btBvhTriangleMeshShape& Shape() const;

private:
    TriangleMesh() = default;
    struct Native;

    std::string m_name;
    std::vector<glm::vec3> m_positions;
    std::vector<uint32_t> m_indices;
    std::vector<glm::vec2> m_texCoords;
    std::unique_ptr<Native> m_native;
};

}  // namespace slipway
