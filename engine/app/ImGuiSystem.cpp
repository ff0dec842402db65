/*
 * Runs one ImGui frame per world frame in a context of its own. BeginGUI opens it, EndGUI adds the
 * overlay and turns it into draw data, and Render later draws that data into the target given
 * through SetFrame. m_open marks a frame not yet closed and m_gl a working OpenGL backend, without
 * which layout still runs. ImGui has a single current context, so m_context is made current before
 * the library is used.
 */
#include "engine/app/ImGuiSystem.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway {

ImGuiSystem::ImGuiSystem() {
    order = kOrder;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in whatever folder the game was started from
    io.LogFilename = nullptr;
    // The font atlas is built on the CPU here so a headless frame is complete without any GL.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::StyleColorsDark();
    // Creating a second world's GUI must not take the current context from the one in use.
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiSystem::~ImGuiSystem() {
    ImGui::SetCurrentContext(m_context);
    if (m_open) ImGui::EndFrame();
    // The backends' shutdown works on the current context, so it must precede destroying it.
    DetachWindow();
    ImGui::DestroyContext(m_context);
}

ImGuiSystem& ImGuiSystem::For(World& world) {
    if (auto* s = world.GetSystem<ImGuiSystem>()) return *s;
    return world.AddSystem<ImGuiSystem>();
}

bool ImGuiSystem::AttachWindow(SDL_Window* window, void* glContext) {
    ImGui::SetCurrentContext(m_context);
    DetachWindow();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        Log::Error("imgui: the SDL backend refused the window; the GUI pass runs without drawing");
        return false;
    }
    // Set as soon as the SDL backend is up, so that DetachWindow shuts it down even if OpenGL then
    // fails.
    m_window = window;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("imgui: the OpenGL 3 backend could not start; the GUI pass runs without drawing");
        return false;
    }
    m_gl = true;
    return true;
}

void ImGuiSystem::DetachWindow() {
    ImGui::SetCurrentContext(m_context);
    if (m_open) {
        // Ends the frame without producing draw data, before the backends it began with are shut
        // down.
        ImGui::EndFrame();
        m_open = false;
    }
    if (m_gl) ImGui_ImplOpenGL3_Shutdown();
    if (m_window) ImGui_ImplSDL2_Shutdown();
    m_gl = false;
    m_window = nullptr;
}

bool ImGuiSystem::ProcessEvent(const SDL_Event& event) {
    if (!m_window) return false;
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui is shown every event, but only mouse and keyboard ones can be claimed from the game.
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiSystem::BeginGUI() {
    ImGui::SetCurrentContext(m_context);
    // If EndGUI did not run, the old frame is closed here, since ImGui does not allow two open at
    // once.
    if (m_open) ImGui::EndFrame();
    m_overlay.RecordFrame(Time::unscaledDeltaTime());
    ImGuiIO& io = ImGui::GetIO();
    if (m_gl) {
        // The backends go first: SDL's fills in the display size and time step, which the lines
        // below may override.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    if (!m_gl || m_frame.width > 0) {
        // Headless: a stand-in display of the screen size. Offscreen picture runs: the frame, which is
        // what the backend would report as the window's drawable.
        const glm::ivec2 size = m_frame.width > 0 ? glm::ivec2(m_frame.width, m_frame.height)
                                                  : render::RenderSystem::ScreenSize();
        // A window drawn to framebuffer 0 keeps SDL's size and scale; an offscreen frame of
        // 1280x720 gets exactly that size at scale 1.
        if (!m_gl || m_frame.framebuffer != 0) {
            io.DisplaySize = ImVec2(float(size.x), float(size.y));
            io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        }
    }
    const float dt = Time::unscaledDeltaTime();
    // ImGui needs a positive step, so a zero one becomes 1/60 s.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
    m_open = true;
    ++m_frames;
}

void ImGuiSystem::EndGUI() {
    ImGui::SetCurrentContext(m_context);
    if (!m_open) return;
    m_overlay.Draw(GetWorld());
    ImGui::Render();
    m_open = false;
    const ImDrawData* data = ImGui::GetDrawData();
    m_lastVertices = data ? data->TotalVtxCount : 0;
}

void ImGuiSystem::Render() {
    if (!m_gl) return;
    ImGui::SetCurrentContext(m_context);
    ImDrawData* data = ImGui::GetDrawData();
    // Draw data from EndGUI stays valid until the next NewFrame, so it can be used in this later
    // phase.
    if (!data || data->CmdListsCount == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.framebuffer);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace slipway
