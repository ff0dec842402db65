#pragma once
// DebugOverlay: the F1 window over the game: frames per second, a graph of recent frame times (split into
// logic, physics, GUI and drawing where the frame profiler runs), and a scene-tree inspector that lists
// objects and shows and edits their components' fields as the component registry describes them.
#include <array>

namespace slipway {

class Component;
class Object;
class World;
struct ValueType;

class DebugOverlay {
public:
    static constexpr int kHistory = 240;

    bool visible = false;
    // Every node of the scene tree and every nested value open at once (a checkbox in the window).
    bool expandAll = false;
    void Toggle() { visible = !visible; }

    // Called every frame, shown or not, so the graph has a history when it opens.
    void RecordFrame(float seconds);
    float AverageFps() const;
    float LastFrameMs() const;

    // Inside an ImGui frame.
    void Draw(World& world);

private:
    void DrawTree(Object& object);
    void DrawComponent(Component& component);
    void DrawValue(const char* label, const ValueType& type, void* value, int depth);
    void OpenIfExpanding() const;

    std::array<float, kHistory> m_frameMs{};
    int m_next = 0;
    int m_count = 0;
};

}  // namespace slipway
