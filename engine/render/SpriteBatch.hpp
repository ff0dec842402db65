#pragma once
// Streams pre-colored, textured triangles to the GPU in as few draw calls as texture changes allow;
// sprites, particles, flares and the 2D canvas all go through one.
#include "engine/render/Texture.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace slipway {

struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
};

// Its vertex storage is fixed when made, so filling it never allocates; a full batch is drawn and
// started again.
class SpriteBatch {
public:
    explicit SpriteBatch(std::size_t maxVertices = 6 * 4096);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Following triangles sample `texture` (null: white). Changing it draws what was queued before.
    void SetTexture(const Texture* texture);
    // Room for `count` vertices (a multiple of 3, at most the capacity); may draw what was queued.
    BatchVertex* Reserve(std::size_t count);
    void Quad(const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color);
    // Draws the queued triangles with whatever program and blend state are current.
    void Flush();

    std::uint32_t DrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

    static glm::u8vec4 Pack(glm::vec4 color);

private:
    std::vector<BatchVertex> m_vertices;
    std::size_t m_count = 0;
    const Texture* m_texture = nullptr;
    unsigned m_vao = 0, m_vbo = 0;
    std::uint32_t m_generation = 0;
    std::uint32_t m_drawCalls = 0;
};

}  // namespace slipway
