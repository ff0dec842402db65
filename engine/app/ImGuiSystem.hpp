#pragma once
// ImGuiSystem: the immediate-mode GUI pass with Dear ImGui. Every frame, windowed or headless, it opens an
// ImGui frame before the components' OnGUI and closes it after, so OnGUI code may call ImGui anywhere.
// Headless runs lay ImGui out on a stand-in display of the screen size and draw nothing; with a window the
// SDL and OpenGL 3 backends read events and draw the result over the frame, the F1 debug overlay included.
#include <memory>

#include "engine/app/DebugOverlay.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderTarget.hpp"

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace slipway {

class ImGuiSystem : public WorldSystem {
public:
    static constexpr int kOrder = 200;  // draws over the scene (0) and the UI (100)
    ImGuiSystem();
    ~ImGuiSystem() override;
    static ImGuiSystem& For(World& world);

    // From now on reads SDL events and draws with OpenGL (the window's context must be current).
    // False, with a log line, when a backend refuses; the pass then keeps running without drawing.
    bool AttachWindow(SDL_Window* window, void* glContext);
    void DetachWindow();
    bool HasWindow() const { return m_window != nullptr; }
    // Returns true when ImGui takes the event for itself (typing into the inspector, a click on a window).
    bool ProcessEvent(const SDL_Event& event);
    void SetFrame(const RenderTarget& frame) { m_frame = frame; }

    DebugOverlay& Overlay() { return m_overlay; }
    // Frames the pass has opened, and the vertices the last one produced (headless tests read them).
    long long FrameCount() const { return m_frames; }
    int LastVertexCount() const { return m_lastVertices; }

    void BeginGUI() override;
    void EndGUI() override;
    void Render() override;

private:
    ImGuiContext* m_context = nullptr;
    SDL_Window* m_window = nullptr;
    bool m_gl = false;
    bool m_open = false;  // between NewFrame and Render
    RenderTarget m_frame;
    DebugOverlay m_overlay;
    long long m_frames = 0;
    int m_lastVertices = 0;
};

}  // namespace slipway
