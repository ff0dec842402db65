#pragma once
// EventSystem: turns pointers (touches and the mouse) into UI presses. Each frame it reads the
// input layer's pointers, hit-tests the canvases top-most first and sends down / drag / up / click to
// the handlers hit, each pointer on its own, so several fingers can work several controls at once.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace slipway::ui {

class Canvas;
struct LayoutFrame;

// Hit testing: root canvases from the top sorting order down; inside a canvas, hierarchy order is
// draw order, so a later sibling covers an earlier one and a child covers its parent. Only objects
// active in the hierarchy count. An object takes a hit when the point is inside its rect and it has an
// enabled Graphic with raycastTarget on, or an enabled PointerHandler (so a bare control rect still
// works). A CanvasGroup with blocksRaycasts off lets presses through its whole subtree.
class EventSystem : public WorldSystem {
public:
    static constexpr int kMaxPointers = 16;
    // Pointer ids Click() uses, clear of the input layer's touch ids (0 … 9).
    static constexpr int kClickPointerId = 1000;

    // Runs right after the input system (order -1000) has taken the frame's events.
    EventSystem();
    ~EventSystem() override;
    // The world's event system, added on first use (an enabled Canvas asks for it, so any scene with a
    // canvas takes presses).
    static EventSystem& For(World& world);

    // Reads Input::Pointers() every frame. Tests that drive pointers by hand may switch it off.
    bool readPlatformPointers = true;

    void BeginFrame() override;
    void OnSceneCleared() override;

    // Pointers by hand (tests, tools, the bot): screen pixels, origin bottom-left. They are tracked
    // apart from the platform's, but handlers see only the id: while touches are down too, use ids
    // clear of theirs (0 … 9), as Click() does. A move of a pointer that is not down makes it a
    // hovering pointer (a mouse without buttons held) until PointerUp or PointerCancel.
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    // Up without a click (the platform cancelled the touch).
    void PointerCancel(int id);
    // Pointers currently down (hand-fed and platform ones).
    int PressedPointerCount() const;

    // The top-most object that takes a hit at a screen point, or null.
    Object* Raycast(Vec2 screen) const;
    // The object whose handlers a press there would reach (the hit object or its nearest ancestor with
    // an enabled handler), or null. A hit on an image with no handler above is swallowed: null.
    Object* HandlerAt(Vec2 screen) const;
    // The nearest object, from `object` upwards, with an enabled handler.
    static Object* HandlerFor(Object* object);
    // A pointer that went down on `handler` is still down and over it.
    bool IsPressed(const Object& handler) const;
    // Some pointer (held or hovering) is over `handler`.
    bool IsHovered(const Object& handler) const;

    // A real press and release at the centre of `widget` (through hit testing, so whatever covers the
    // widget takes it). Returns whether the press reached the widget's handler; logs why not.
    bool Click(Object& widget);
    // A press and release on `widget`'s handler without hit testing, as Submit on a focused control
    // does: the handler hears down, up and click at the widget's centre. False (logged) when it is not
    // shown or has no handler.
    bool Submit(Object& widget);
    // The two halves of Submit, for a press held while a key is: down now, up (and the click, unless
    // `click` is off) later. False when `widget` is not shown or has no handler.
    bool SubmitDown(Object& widget);
    bool SubmitUp(Object& widget, bool click);
    // Pointer id of such presses.
    static constexpr int kSubmitPointerId = 2000;
    // Centre of an object's rect in screen pixels; empty when it is not shown on a canvas.
    static std::optional<Vec2> ScreenCenterOf(const Object& object);
    // The screen centre of an active UI object found by path ("Canvas/HUD/Pause") or, without a
    // slash, by name among the shown canvases (top canvas first). Scripted input resolves its pointer
    // targets through this.
    std::optional<Vec2> FindScreenPosition(std::string_view nameOrPath) const;

private:
    struct Slot {
        bool used = false;
        bool platform = false;
        bool down = false;
        bool over = false;  // a held pointer is over the handler it pressed
        bool seen = false;
        int id = 0;
        Vec2 position{0.0f};
        Vec2 pressPosition{0.0f};
        Ref<Object> press;  // handler object that took the down
        Ref<Object> hover;  // handler object under the pointer
    };
    Slot* FindSlot(bool platform, int id);
    Slot* AddSlot(bool platform, int id);
    void Down(Slot& s, Vec2 screen);
    void Move(Slot& s, Vec2 screen);
    void Up(Slot& s, Vec2 screen, bool cancelled);
    void ReadPlatformPointers();
    void DropLostPresses();
    enum class Kind { Down, Drag, Up, Click };
    void Dispatch(Object& handler, Kind kind, const Slot& s, Vec2 delta);
    Object* HitTest(const Object& node, const LayoutFrame& frame, Vec2 canvasPoint) const;
    void SortedRootCanvases() const;

    std::array<Slot, kMaxPointers> m_slots{};
    mutable std::vector<Canvas*> m_roots;  // scratch for hit tests; keeps its capacity
    bool m_mouseSeen = false;
};

}  // namespace slipway::ui
