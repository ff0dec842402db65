#include "engine/render/SpriteBatch.hpp"

#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>

#include <cassert>
#include <cstddef>

namespace slipway {

// Capacity is rounded down to whole quads, so 100 becomes 96.
SpriteBatch::SpriteBatch(std::size_t maxVertices) : m_vertices(maxVertices - maxVertices % 6) {
    assert(maxVertices >= 6);
}

SpriteBatch::~SpriteBatch() {
    if (m_vao && m_generation == GpuContext::Generation()) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
    }
}

glm::u8vec4 SpriteBatch::Pack(glm::vec4 color) {
    return glm::u8vec4(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Only the pointer is kept, so the texture must outlive the next Flush.
void SpriteBatch::SetTexture(const Texture* texture) {
    if (texture == m_texture) return;
    Flush();
    m_texture = texture;
}

// The vertices count as queued at once, so the caller must fill all of them before the next call
// that may flush. With 24573 of 24576 used, asking for 6 draws first and starts again at index 0.
BatchVertex* SpriteBatch::Reserve(std::size_t count) {
    assert(count <= m_vertices.size());
    if (m_count + count > m_vertices.size()) Flush();
    BatchVertex* out = m_vertices.data() + m_count;
    m_count += count;
    return out;
}

void SpriteBatch::Quad(const glm::vec3 c[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color) {
    // Corners run bottom-left, bottom-right, top-right, top-left.
    BatchVertex* v = Reserve(6);
    const glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound clockwise when seen
    // with x right and y up.
    const int order[6] = {0, 3, 2, 0, 2, 1};
    for (int i = 0; i < 6; ++i) v[i] = {c[order[i]], uv[order[i]], color};
}

void SpriteBatch::Flush() {
    if (m_count == 0) return;
    if (m_generation != GpuContext::Generation()) m_vao = m_vbo = 0;
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        m_generation = GpuContext::Generation();
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                              reinterpret_cast<void*>(offsetof(BatchVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                              reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                              reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // New storage each time, so the driver need not wait for the previous draw to finish reading it; only
    // as large as this batch: a software rasteriser allocates and clears all of it on every call (for the
    // whole capacity that was half a megabyte per flush, dozens of flushes a frame).
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_count * sizeof(BatchVertex)), m_vertices.data(), GL_STREAM_DRAW);
    (m_texture ? m_texture : Texture::White().get())->Bind(0);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_count));
    ++m_drawCalls;
    m_count = 0;
}

}  // namespace slipway
