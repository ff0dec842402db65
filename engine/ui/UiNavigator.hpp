#pragma once
// UiNavigator: keyboard and gamepad play of the menus and dialogs. It keeps one focused selectable in
// the top-most shown NavigationScope (a root canvas without any scope counts as one), moves it with the
// arrows, WASD, the d-pad and the left stick to the nearest selectable in that direction, steps it in
// reading order with Tab and Shift-Tab, presses it with Submit, and presses the scope's cancel button and
// shortcuts. Hidden, disabled and non-navigable selectables are skipped. Each scope remembers its last
// focus, so closing a dialog gives the focus back to what it had on the screen below.
//
// The focus is shown (UiPainter draws the outline) from the first key or gamepad input until the mouse
// moves or a pointer goes down.
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/UiRect.hpp"

namespace slipway::ui {

class Canvas;
class NavigationScope;

enum class NavDirection { Up, Down, Left, Right };

class UiNavigator : public WorldSystem {
public:
    // The input map's names the navigator reads; a name the map does not declare is not read.
    static constexpr const char* kSubmit = "Submit";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kUp = "NavigateUp";
    static constexpr const char* kDown = "NavigateDown";
    static constexpr const char* kLeft = "NavigateLeft";
    static constexpr const char* kRight = "NavigateRight";
    // Analog axes (the left stick) that move the focus when pushed past half way.
    static constexpr const char* kAxisX = "NavigateX";
    static constexpr const char* kAxisY = "NavigateY";
    // A held direction repeats after this long, then at this interval (real time).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;

    // After the event system and the services (order -900), so a press lands on what is shown this frame.
    UiNavigator() { order = -850; }
    static UiNavigator& For(World& world);

    void BeginFrame() override;
    void OnSceneCleared() override;

    // The focused selectable's object, or null.
    Object* Focused() const { return m_focus.Get(); }
    // The focused object while the focus is to be drawn, else null.
    Object* FocusToDraw() const { return m_visible ? m_focus.Get() : nullptr; }
    bool FocusVisible() const { return m_visible; }
    // The scope the keys act in this frame (its object), or null.
    Object* TopScopeObject() const { return m_scope.Get(); }
    // While set, the navigator reads no input at all: a screen waiting for the next key or button to bind
    // takes every press itself (Escape and B included).
    bool paused = false;

    // Moves the focus (tests, tools); false when `object` is not selectable in the top scope.
    bool Focus(Object& object);

    // Direction picking: the candidate nearest `from` in `direction`, or -1. A candidate must lie
    // beyond `from`'s centre in that direction; the gap along the direction counts once, the gap across
    // it four times, so an aligned control wins over a nearer one off to the side.
    static int PickInDirection(const UiRect& from, NavDirection direction,
                               std::span<const UiRect> candidates);
    // Reading order (rows top to bottom, left to right within a row): the indices of `rects` sorted.
    static std::vector<int> ReadingOrder(std::span<const UiRect> rects);

private:
    struct Candidate {
        Object* object;
        UiRect rect;
    };
    struct Memory {
        Ref<Object> scope;
        Ref<Object> focus;
    };
    void FindTopScope();
    void CollectCandidates(Object& scopeObject);
    void Collect(Object& node, Object& scopeObject);
    int IndexOf(const Object* o) const;
    void ChooseFocusForNewScope();
    void SetFocus(Object* o);
    bool Press(Object* target);
    bool ButtonDown(std::string_view name) const;
    bool DirectionDown(NavDirection d);
    void Move(NavDirection d);
    void Step(int by);
    bool AdjustSlider(NavDirection d);

    Ref<Object> m_scope;
    Ref<NavigationScope> m_scopeComponent;
    Ref<Object> m_focus;
    std::optional<Vec2> m_lastFocusCentre;
    bool m_visible = true;
    std::vector<Candidate> m_candidates;
    std::vector<UiRect> m_rects;
    std::vector<Memory> m_memory;
    std::vector<Canvas*> m_roots;
    std::vector<Object*> m_stack;
    // Per direction: held last frame, and when it next repeats (unscaled seconds).
    bool m_held[4] = {};
    double m_repeatAt[4] = {};
};

}  // namespace slipway::ui
