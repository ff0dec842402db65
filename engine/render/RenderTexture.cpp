#include "engine/render/RenderTexture.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>

#include <algorithm>

namespace slipway {

RenderTexture::RenderTexture(int width, int height, std::string name) {
    if (width < 1 || height < 1) {
        Log::Error("render texture '{}': size {}x{} is not drawable, using 1x1", name, width, height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    m_color = Texture::Storage(width, height, std::move(name), {TextureFilter::Bilinear, TextureWrap::Clamp});
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("render texture '{}': size {}x{} refused, keeping {}x{}", m_color->Name(), width, height,
                   Width(), Height());
        return;
    }
    m_color->ResizeStorage(width, height);
}

void RenderTexture::Release() const {
    // Names from an earlier context mean nothing in the current one, where the same numbers may
    // belong to other objects, so those are forgotten without a delete.
    if (m_fbo && m_generation == GpuContext::Generation()) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_depth);
    }
    m_fbo = m_depth = 0;
    m_generation = 0;
}

RenderTarget RenderTexture::Target() const {
    if (m_generation != GpuContext::Generation()) Release();
    const bool stale = !m_fbo || m_builtWidth != Width() || m_builtHeight != Height();
    if (!m_fbo) {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_depth);
        m_generation = GpuContext::Generation();
    }
    if (stale) {
        GLint previousFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        const GLuint color = m_color->Handle();  // (re)allocates the color storage at the new size
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width(), Height());
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("render texture '{}' ({}x{}) is incomplete and draws nothing", m_color->Name(),
                       Width(), Height());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
        m_builtWidth = Width();
        m_builtHeight = Height();
    }
    return {m_fbo, Width(), Height()};
}

}  // namespace slipway
