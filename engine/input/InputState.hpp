#pragma once
// Everything the player's devices, the on-screen controls and the script said during the current frame,
// and the named axes and buttons derived from it through the input map.
#include "engine/input/Gamepad.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/Pointer.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace slipway {

// Frame protocol (the app layer drives it; queries may come any time after step 1):
//   1. BeginFrame(unscaledTime): the previous frame's down/up edges, mouse delta and scroll are cleared,
//      pointers that ended last frame are dropped, the others become stationary.
//   2. Platform events in arrival order: OnKey, OnMouseButton, OnMouseMove, OnMouseScroll, OnTouch,
//      OnGamepadAxis/Button, OnAcceleration, OnFocusLost.
//   3. The scripted timeline, if any (InputScript::Apply).
//   4. The game's frame: behaviours query; on-screen controls and the bot write virtual axes and buttons.
// Smoothed axes advance once per frame, by the unscaled time since the previous BeginFrame, at the first
// axis or acceleration query of the frame (or at the next BeginFrame if nothing asked), using the keys held
// at that moment: feed all events before the game's frame starts. Axes without sensitivity or gravity
// follow their keys at once.
//
// A key or button pressed and released within one frame reports Down and Up in that frame, and Get*
// reports it held for that frame, so a quick tap is never lost.
class InputState {
public:
    static constexpr int kMaxTouches = 10;
    // Writer ids for SetVirtualAxis. On-screen controls may pass any other id (for example their object id)
    // so that several controls can drive one axis.
    static constexpr int kDefaultWriter = 0;
    static constexpr int kScriptWriter = -1;
    static constexpr int kBotWriter = -2;

    InputState();
    explicit InputState(InputMap map);

    // Replaces the bindings; virtual writers' values survive.
    void SetMap(InputMap map);
    const InputMap& Map() const { return m_map; }
    // Changes with every SetMap on any state, so a text made from one map (a key's name in a label) can
    // tell it is stale, also after Input::SetCurrent points at another state.
    int64_t MapRevision() const { return m_mapRevision; }

    void BeginFrame(double unscaledTime);
    // BeginFrame calls so far.
    int64_t FrameCount() const { return m_frameCount; }

    // --- Platform writers (the app layer translates window events into these) ---
    // Key::Back (the phone's back key) is recorded as Key::Escape. Repeats of a held key are ignored.
    void OnKey(Key key, bool down);
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void OnMouseButton(int button, bool down);
    // Pixels, bottom-left origin. The first move only places the mouse; later ones add to the frame's delta.
    void OnMouseMove(glm::vec2 position);
    // Wheel steps, y positive away from the player.
    void OnMouseScroll(glm::vec2 steps);
    // Began, Moved, Ended or Cancelled for one finger (the platform's id, any value); Stationary is ignored.
    // A touch that begins and ends in the same frame reports Began in it and Ended in the next one.
    void OnTouch(int64_t finger, PointerPhase phase, glm::vec2 position);
    // Sticks −1 … 1 (y down, as the controller reports it), triggers 0 … 1.
    void OnGamepadAxis(GamepadAxis axis, float value);
    void OnGamepadButton(GamepadButton button, bool down);
    void OnGamepadDisconnected();
    // The device sensor in g along the screen's axes (x right, y up, z out of the screen), pointing the way
    // gravity pulls: lying flat with the screen up reads (0, 0, −1), tilted with the right edge down x > 0.
    // (SDL reports the opposite sign in m/s²: divide by −9.80665.) From the first call on, the sensor
    // replaces the desktop stand-in.
    void OnAcceleration(glm::vec3 g);
    // Window lost focus or the app was paused: every held key and button goes up, touches are cancelled.
    void OnFocusLost();

    // --- Game-side writers ---
    // Each writer's value is held until it writes again or is cleared. An axis reads the value with the
    // largest magnitude among the map's keys, gamepad buttons, stick and mouse and every writer; on a tie the
    // earlier of those wins (writers in the order they first wrote). A non-finite value is taken as 0.
    void SetVirtualAxis(std::string_view name, float value, int writer = kDefaultWriter);
    void ClearVirtualAxis(std::string_view name, int writer = kDefaultWriter);
    // One on-screen press per name; the map's keys and gamepad buttons for that name act alongside it.
    void PressVirtualButton(std::string_view name);
    void ReleaseVirtualButton(std::string_view name);

    // --- Queries ---
    // −1 … 1, except axes bound to the mouse, which carry the scaled mouse delta unclamped. A name neither
    // declared in the loaded map nor written reads 0 and is reported once.
    float GetAxis(std::string_view name);
    // As GetAxis, with keys and gamepad buttons unsmoothed (−1, 0 or 1).
    float GetAxisRaw(std::string_view name);
    // A button is held while any of its sources is; Down when the first source goes down, Up when the last
    // one goes up.
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
    bool GetGamepadButton(GamepadButton button) const;
    bool GetGamepadButtonDown(GamepadButton button) const { return m_padButtons[size_t(button)].down; }
    float GetGamepadAxis(GamepadAxis axis) const { return m_padAxes[size_t(axis)]; }

    glm::vec2 MousePosition() const { return m_mousePosition; }
    glm::vec2 MouseDelta() const { return m_mouseDelta; }
    glm::vec2 MouseScrollDelta() const { return m_scroll; }

    // Active touches in id order; with no touch, the mouse as pointer 0 while its left button is down
    // (and in the frame it goes up). Valid until the next call on this state.
    std::span<const Pointer> Pointers();

    // In g. The sensor's last reading; else the map's stand-in: x and y follow their axes and
    // z = −sqrt(max(0, 1 − x² − y²)); with neither, (0, 0, −1): lying flat, screen up.
    glm::vec3 Acceleration();

private:
    struct Edge {
        bool held = false;
        bool heldAtBegin = false;
        bool down = false;
        bool up = false;
    };
    struct Writer {
        int id;
        float value;
    };
    struct AxisEntry {
        std::string name;
        int binding = -1;
        float smoothed = 0.0f;
        std::vector<Writer> writers;
        bool reported = false;
    };
    struct ButtonEntry {
        std::string name;
        int binding = -1;
        Edge onScreen;
        bool reported = false;
    };
    struct PointerSlot {
        bool used = false;
        int64_t finger = 0;
        Pointer pointer;
        bool endPending = false;
        PointerPhase pendingPhase = PointerPhase::Ended;
        glm::vec2 pendingPosition{0.0f};
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

    static Key MouseKey(int button);
    static void Press(Edge& e);
    static void Release(Edge& e);
    static void Latch(Edge& e);
    static bool Held(const Edge& e) { return e.held || e.down; }

    int FindAxis(std::string_view name) const;
    int FindOrAddAxis(std::string_view name);
    int FindButton(std::string_view name) const;
    int FindOrAddButton(std::string_view name);
    void ReportUndeclared(std::string_view kind, std::string_view name, std::string_view section,
                          bool& reported);
    void StepAxesIfDue();
    float Digital(const AxisBinding& b) const;
    float Analog(const AxisBinding& b) const;
    float Evaluate(std::string_view name, bool raw);
    float StandIn(const AxisBinding& b, float smoothed) const;
    template <typename F>
    void ForEachSource(const ButtonEntry& entry, F&& f) const;

    void PointerDown(PointerSlot& slot, int id, int64_t finger, glm::vec2 position, bool isMouse);
    void PointerMove(PointerSlot& slot, glm::vec2 position);
    void PointerEnd(PointerSlot& slot, glm::vec2 position, PointerPhase phase);
    void PointerLatch(PointerSlot& slot);
    PointerSlot* FindTouch(int64_t finger);

    InputMap m_map;
    int64_t m_mapRevision = 0;
    std::array<Edge, kKeyCount> m_keys{};
    std::array<Edge, kGamepadButtonCount> m_padButtons{};
    std::array<float, kGamepadAxisCount> m_padAxes{};

    std::vector<AxisEntry> m_axes;
    NameIndex m_axisIndex;
    std::vector<ButtonEntry> m_buttons;
    NameIndex m_buttonIndex;
    float m_accelSmoothed[2] = {0.0f, 0.0f};

    glm::vec2 m_mousePosition{0.0f};
    glm::vec2 m_mouseDelta{0.0f};
    glm::vec2 m_scroll{0.0f};
    bool m_mousePlaced = false;

    std::array<PointerSlot, kMaxTouches> m_touches{};
    PointerSlot m_mousePointer;
    std::array<Pointer, kMaxTouches> m_pointerView{};

    glm::vec3 m_sensor{0.0f, 0.0f, -1.0f};
    bool m_hasSensor = false;

    int64_t m_frameCount = 0;
    int64_t m_steppedFrame = -1;
    double m_time = 0.0;
    double m_previousTime = 0.0;
    bool m_hasTime = false;
};

}  // namespace slipway
