#pragma once
// Triangle geometry with normals and texture coordinates, split into sub-meshes (one material each).
#include "engine/render/Bounds.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace slipway {

class Material;

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    // xyz along +u in the surface, w the handedness of the bitangent (+1 or -1): the bitangent, along +v,
    // is cross(tangent, normal) * w in this left-handed world (a glTF tangent mirrored into it with its
    // position and normal keeps its w). A zero tangent means the source had none and normal maps are not
    // applied to this vertex.
    glm::vec4 tangent{0.0f};
    glm::u8vec4 color{255};  // sRGB vertex colour (baked occlusion and tints), multiplies the base colour
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::string name;  // material name from the source file, empty for generated meshes
    // The material the source file gives this part (a model's own material), used where the renderer
    // names none for this sub-mesh; null for generated meshes and OBJ files.
    std::shared_ptr<const Material> material;
};

// The vertex data stays on the CPU (so loaders can build meshes on any thread); the GL buffers are
// made, or remade after SetData, the first time the mesh is drawn.
class Mesh {
public:
    static constexpr const char* kAssetType = "Mesh";

    Mesh();
    explicit Mesh(std::string name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    // Front faces wind so that cross(b - a, c - a) points outwards, which in the engine's left-handed
    // world is clockwise as seen from outside. Sub-mesh ranges must lie inside `indices`; an empty
    // `subMeshes` means one sub-mesh covering every index.
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                 std::vector<SubMesh> subMeshes = {});
    void Clear();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool Empty() const { return m_indices.empty(); }
    std::span<const Vertex> Vertices() const { return m_vertices; }
    std::span<const std::uint32_t> Indices() const { return m_indices; }
    std::span<const SubMesh> SubMeshes() const { return m_subMeshes; }
    std::size_t SubMeshCount() const { return m_subMeshes.size(); }
    const Bounds& LocalBounds() const { return m_bounds; }
    // Stable per mesh object, for sorting draws.
    std::uint32_t Id() const { return m_id; }

    // Render thread only: makes the GL buffers if missing or stale and binds the vertex array.
    // Returns false for an empty mesh.
    bool Bind() const;
    void DrawSubMesh(std::size_t subMesh) const;

private:
    void Release() const;

    std::string m_name;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
    std::uint32_t m_id;
    mutable unsigned m_vao = 0, m_vbo = 0, m_ebo = 0;
    mutable std::uint32_t m_generation = 0;
    mutable bool m_dirty = true;
};

}  // namespace slipway
