#include "engine/render/GpuContext.hpp"

#include "engine/core/Log.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cassert>
#include <cstring>

namespace slipway {
namespace {
// Numbers start at 1 and are not handed out again when a context dies, leaving 0 to mean that none
// is alive. The first context is 1, its end sets the live value to 0, and the next is 2.
std::uint32_t g_nextGeneration = 1;
std::uint32_t g_liveGeneration = 0;

void GLAPIENTRY OnGlDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                                 const void*) {
    if (severity == GL_DEBUG_SEVERITY_HIGH || type == GL_DEBUG_TYPE_ERROR) Log::Error("GL: {}", message);
}
}  // namespace

std::uint32_t GpuContext::Generation() {
    return g_liveGeneration;
}

std::unique_ptr<GpuContext> GpuContext::Create(const GpuContextSettings& settings, std::string& error) {
    // One context at a time keeps the generation rule simple; the game never needs two.
    assert(g_liveGeneration == 0 && "a GpuContext already exists");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GpuContext> ctx(new GpuContext());
    // From here on, every early return lets the destructor undo just the steps that succeeded. The
    // error text is filled before that, while SDL still holds the message.
    ctx->m_ownsVideo = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    ctx->m_offscreen = driver && std::strcmp(driver, "offscreen") == 0;

    // SDL reads these when it creates the window and context, so setting them later would have no
    // effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    if (settings.debugOutput) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    ctx->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!ctx->m_window) {
        error = std::string("window could not be created: ") + SDL_GetError();
        return nullptr;
    }
    ctx->m_glContext = SDL_GL_CreateContext(ctx->m_window);
    if (!ctx->m_glContext) {
        error = std::string("OpenGL 3.3 core context could not be created: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy gives major * 10 + minor, so 33 is version 3.3. It asks the current context, which
    // SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or newer is required, the driver offers " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    // Taken only once the steps that can fail are over, so a failed attempt uses up no number.
    g_liveGeneration = g_nextGeneration++;

    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ctx->m_rendererName = std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
    // The debug functions exist only with GL 4.3 or the extension. Synchronous output reports a
    // message during the call that caused it, which makes a debugger's stack useful.
    if (settings.debugOutput && (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug"))) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnGlDebugMessage, nullptr);
    }
    ctx->SetVsync(settings.vsync);
    // Must precede BeginFrame, which sizes the offscreen framebuffer from m_size. A window instead
    // reports its drawable size there, which can exceed the requested size on high-DPI screens.
    if (ctx->m_offscreen) ctx->m_size = {settings.width, settings.height};
    ctx->BeginFrame();
    Log::Info("render: {} ({}x{}{})", ctx->m_rendererName, ctx->m_size.x, ctx->m_size.y,
              ctx->m_offscreen ? ", offscreen" : "");
    return ctx;
}

GpuContext::~GpuContext() {
    if (m_glContext) {
        // GL objects can only be deleted while their context exists, so they go first, then the
        // context, the window and SDL video.
        if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
        if (m_color) glDeleteRenderbuffers(1, &m_color);
        if (m_depth) glDeleteRenderbuffers(1, &m_depth);
        SDL_GL_DeleteContext(m_glContext);
        g_liveGeneration = 0;
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GpuContext::BeginFrame() {
    if (m_offscreen) {
        // Storage is replaced only when the size has changed, so calling this every frame costs
        // little.
        if (m_fboSize != m_size) ResizeOffscreenBuffer();
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    m_size = {w, h};
}

RenderTarget GpuContext::Frame() const {
    return {m_offscreen ? m_fbo : 0u, m_size.x, m_size.y};
}

void GpuContext::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("render: window size {}x{} refused, keeping {}x{}", width, height, m_size.x, m_size.y);
        return;
    }
    SDL_SetWindowSize(m_window, width, height);
    // Only the offscreen size is set directly; for a window, BeginFrame asks SDL what size it
    // really got.
    if (m_offscreen) m_size = {width, height};
    BeginFrame();
}

bool GpuContext::SetVsync(bool on) {
    // SDL returns 0 on success. Failing to turn vsync off is reported only through the return
    // value, not logged.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    if (on) Log::Info("render: vsync unavailable ({}), frame rate must be limited elsewhere", SDL_GetError());
    return false;
}

void GpuContext::Swap() {
    if (m_offscreen) {
        // Nothing is shown; flushing keeps the frame's cost inside the frame like a real swap does.
        glFlush();
        return;
    }
    SDL_GL_SwapWindow(m_window);
}

void GpuContext::ResizeOffscreenBuffer() {
    // The object names are made once and kept; later calls give them new storage.
    if (!m_fbo) {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_size.x, m_size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_size.x, m_size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: offscreen frame buffer {}x{} is incomplete", m_size.x, m_size.y);
    // Leaves framebuffer 0 bound, so whoever draws next must bind Frame()'s framebuffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded even when the framebuffer is incomplete, so BeginFrame does not retry and log the
    // same size every frame.
    m_fboSize = m_size;
}

}  // namespace slipway
