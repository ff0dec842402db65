#include "engine/render/Mesh.hpp"

#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>

#include <atomic>
#include <cassert>
#include <cstddef>
#include <utility>

namespace slipway {
namespace {
std::atomic<std::uint32_t> g_nextMeshId{1};
}

Mesh::Mesh() : m_id(g_nextMeshId++) {}
Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(g_nextMeshId++) {}
Mesh::~Mesh() {
    Release();
}

Mesh::Mesh(Mesh&& other) noexcept : m_id(g_nextMeshId++) {
    *this = std::move(other);
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        Release();
        m_name = std::move(other.m_name);
        m_vertices = std::move(other.m_vertices);
        m_indices = std::move(other.m_indices);
        m_subMeshes = std::move(other.m_subMeshes);
        m_bounds = other.m_bounds;
        // The GL names change owner and the source is left with zeros, so its destructor does not
        // delete buffers now used here. The id stays with each object.
        m_vao = std::exchange(other.m_vao, 0u);
        m_vbo = std::exchange(other.m_vbo, 0u);
        m_ebo = std::exchange(other.m_ebo, 0u);
        m_generation = std::exchange(other.m_generation, 0u);
        m_dirty = std::exchange(other.m_dirty, true);
        other.Clear();
    }
    return *this;
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<SubMesh> subMeshes) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    m_subMeshes = std::move(subMeshes);
    if (m_subMeshes.empty() && !m_indices.empty())
        m_subMeshes.push_back({0, std::uint32_t(m_indices.size()), {}});
    for ([[maybe_unused]] const SubMesh& s : m_subMeshes)
        assert(std::size_t(s.firstIndex) + s.indexCount <= m_indices.size() &&
               "sub-mesh range outside the indices");
#ifndef NDEBUG
    for (std::uint32_t i : m_indices) assert(i < m_vertices.size() && "mesh index outside the vertices");
#endif
    m_bounds = {};
    if (!m_vertices.empty()) {
        m_bounds.min = m_bounds.max = m_vertices.front().position;
        for (const Vertex& v : m_vertices) {
            m_bounds.min = glm::min(m_bounds.min, v.position);
            m_bounds.max = glm::max(m_bounds.max, v.position);
        }
    }
    m_dirty = true;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_subMeshes.clear();
    m_bounds = {};
    m_dirty = true;
}

// GL names mean something only in the context that made them. After a change of generation they
// are just forgotten, as the same numbers could belong to other objects now.
void Mesh::Release() const {
    if (m_vao && m_generation == GpuContext::Generation()) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ebo);
    }
    m_vao = m_vbo = m_ebo = 0;
    m_generation = 0;
}

bool Mesh::Bind() const {
    if (m_indices.empty()) return false;
    if (m_generation != GpuContext::Generation()) {
        Release();
        m_dirty = true;
    }
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ebo);
        m_generation = GpuContext::Generation();
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, tangent)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(m_vao);
    }
    if (m_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indices.size() * sizeof(std::uint32_t)),
                     m_indices.data(), GL_STATIC_DRAW);
        m_dirty = false;
    }
    return true;
}

void Mesh::DrawSubMesh(std::size_t subMesh) const {
    assert(subMesh < m_subMeshes.size());
    const SubMesh& s = m_subMeshes[subMesh];
    // Needs a preceding Bind that returned true. With an index buffer bound, the last argument is
    // a byte offset into it: firstIndex 36 becomes 144.
    glDrawElements(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(s.firstIndex) * sizeof(std::uint32_t)));
}

}  // namespace slipway
