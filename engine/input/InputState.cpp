#include "engine/input/InputState.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace slipway {
namespace {

// Longest step a smoothed axis takes at once, so a stall does not fling it across its range.
constexpr double kMaxSmoothingStep = 1.0 / 3.0;

// Lands exactly on the target when it is within one step, so it cannot overshoot or oscillate:
// from 0.9 towards 1 with a step of 0.2 it returns 1.
float MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

// With sensitivity 3 and dt 0.1 the step is 0.3. Going from -0.6 towards +1, snap restarts at 0
// and gives 0.3; without snap the result is -0.3. A target of 0 uses gravity instead.
float Smooth(float current, float target, const AxisBinding& b, float dt) {
    if (target != 0.0f) {
        if (b.snap && current * target < 0.0f) current = 0.0f;
        return b.sensitivity > 0.0f ? MoveTowards(current, target, b.sensitivity * dt) : target;
    }
    return b.gravity > 0.0f ? MoveTowards(current, 0.0f, b.gravity * dt) : 0.0f;
}

// The smoothed value steps once per frame; an instant direction (no sensitivity, no gravity) follows the keys
// at once, even if they changed after this frame's step.
float Settled(float smoothed, float target, const AxisBinding& b) {
    if (target != 0.0f && b.sensitivity <= 0.0f) return target;
    if (target == 0.0f && b.gravity <= 0.0f) return 0.0f;
    return smoothed;
}

// Largest magnitude wins; an equal one does not replace an earlier source.
void Consider(float& best, float v) {
    // The sign of v survives, as only the magnitudes are compared. Callers therefore offer sources
    // in order of priority: +1 from a key offered first beats -1 from a stick.
    if (std::fabs(v) > std::fabs(best)) best = v;
}

}  // namespace

InputState::InputState() = default;

InputState::InputState(InputMap map) {
    SetMap(std::move(map));
}

void InputState::SetMap(InputMap map) {
    static int64_t s_revisions = 0;  // main thread only, as the states are
    m_map = std::move(map);
    m_mapRevision = ++s_revisions;
    for (auto& e : m_axes) e.binding = -1;
    for (auto& e : m_buttons) e.binding = -1;
    for (size_t i = 0; i < m_map.Axes().size(); ++i)
        m_axes[size_t(FindOrAddAxis(m_map.Axes()[i].name))].binding = int(i);
    for (size_t i = 0; i < m_map.Buttons().size(); ++i)
        m_buttons[size_t(FindOrAddButton(m_map.Buttons()[i].name))].binding = int(i);
}

// --- Frame ---

void InputState::BeginFrame(double unscaledTime) {
    // A frame in which nobody asked for an axis still advances the smoothing, with that frame's keys.
    StepAxesIfDue();
    // In the first frame both times are equal, which gives a step of 0 rather than one as long as
    // the clock's starting value.
    m_previousTime = m_hasTime ? m_time : unscaledTime;
    m_time = unscaledTime;
    m_hasTime = true;
    // The new count is what makes the next smoothing step due.
    ++m_frameCount;

    for (auto& e : m_keys) Latch(e);
    for (auto& e : m_padButtons) Latch(e);
    for (auto& b : m_buttons) Latch(b.onScreen);
    for (auto& slot : m_touches) PointerLatch(slot);
    PointerLatch(m_mousePointer);
    m_mouseDelta = glm::vec2(0.0f);
    m_scroll = glm::vec2(0.0f);
}

void InputState::StepAxesIfDue() {
    if (m_steppedFrame == m_frameCount) return;
    m_steppedFrame = m_frameCount;
    const float dt = float(std::clamp(m_time - m_previousTime, 0.0, kMaxSmoothingStep));
    for (auto& e : m_axes) {
        if (e.binding < 0) continue;
        const AxisBinding& b = m_map.Axes()[size_t(e.binding)];
        e.smoothed = Smooth(e.smoothed, Digital(b), b, dt);
    }
    if (const auto& b = m_map.AccelerometerX())
        m_accelSmoothed[0] = Smooth(m_accelSmoothed[0], Digital(*b), *b, dt);
    if (const auto& b = m_map.AccelerometerY())
        m_accelSmoothed[1] = Smooth(m_accelSmoothed[1], Digital(*b), *b, dt);
}

// --- Edges ---

Key InputState::MouseKey(int button) {
    assert(button >= 0 && button < kMouseButtonCount);
    if (button < 0 || button >= kMouseButtonCount) return Key::None;
    // Relies on the mouse buttons following Mouse0 in the Key enum without gaps.
    return Key(int(Key::Mouse0) + button);
}

// A repeated press while held is ignored, so key repeat does not raise down again. The down flag
// outlasts a release in the same frame, so a very short press can still be seen.
void InputState::Press(Edge& e) {
    if (e.held) return;
    e.held = true;
    e.down = true;
}

void InputState::Release(Edge& e) {
    if (!e.held) return;
    e.held = false;
    e.up = true;
}

// heldAtBegin keeps the state from before this frame's events. GetButtonDown needs it to tell a
// new press from one that joins a source already held.
void InputState::Latch(Edge& e) {
    e.down = false;
    e.up = false;
    e.heldAtBegin = e.held;
}

// --- Platform writers ---

void InputState::OnKey(Key key, bool down) {
    // Back is stored as Escape, and the key getters make the same swap, so either name reads the
    // same key.
    if (key == Key::Back) key = Key::Escape;
    const int k = int(key);
    assert(k > 0 && k < kKeyCount);
    if (k <= 0 || k >= kKeyCount) return;
    down ? Press(m_keys[size_t(k)]) : Release(m_keys[size_t(k)]);
}

void InputState::OnMouseButton(int button, bool down) {
    const Key key = MouseKey(button);
    if (key == Key::None) return;
    // Mouse buttons share the key table, which lets axes, buttons and mouseHold bind them like any
    // key.
    down ? Press(m_keys[size_t(key)]) : Release(m_keys[size_t(key)]);
    // Only the first mouse button drives the mouse pointer.
    if (button != 0) return;
    if (down) {
        // A new stroke starts only if none is active. One that has ended, or is waiting to show
        // its end, is replaced, since the mouse has a single slot.
        if (!m_mousePointer.used || m_mousePointer.pointer.phase == PointerPhase::Ended ||
            m_mousePointer.pointer.phase == PointerPhase::Cancelled || m_mousePointer.endPending)
            PointerDown(m_mousePointer, 0, 0, m_mousePosition, true);
    } else if (m_mousePointer.used) {
        PointerEnd(m_mousePointer, m_mousePosition, PointerPhase::Ended);
    }
}

void InputState::OnMouseMove(glm::vec2 position) {
    // The first report has no earlier position to compare with, so it adds no movement; otherwise
    // the axis would jump by the whole distance from the origin.
    if (m_mousePlaced) m_mouseDelta += position - m_mousePosition;
    m_mousePosition = position;
    m_mousePlaced = true;
    if (m_mousePointer.used) PointerMove(m_mousePointer, position);
}

void InputState::OnMouseScroll(glm::vec2 steps) {
    m_scroll += steps;
}

void InputState::OnTouch(int64_t finger, PointerPhase phase, glm::vec2 position) {
    PointerSlot* slot = FindTouch(finger);
    switch (phase) {
        case PointerPhase::Began: {
            if (slot) {
                // A repeated down for a finger already on the screen is just a move.
                PointerMove(*slot, position);
                return;
            }
            for (size_t i = 0; i < m_touches.size(); ++i) {
                if (!m_touches[i].used) {
                    PointerDown(m_touches[i], int(i), finger, position, false);
                    return;
                }
            }
            return;  // More fingers than slots: the extra ones are not tracked.
        }
        case PointerPhase::Moved:
            if (slot) PointerMove(*slot, position);
            return;
        case PointerPhase::Ended:
        case PointerPhase::Cancelled:
            if (slot) PointerEnd(*slot, position, phase);
            return;
        case PointerPhase::Stationary:
            return;
    }
}

void InputState::OnGamepadAxis(GamepadAxis axis, float value) {
    // Clamping would let a NaN through, so a non-finite reading becomes 0 first.
    if (!std::isfinite(value)) value = 0.0f;
    m_padAxes[size_t(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::OnGamepadButton(GamepadButton button, bool down) {
    down ? Press(m_padButtons[size_t(button)]) : Release(m_padButtons[size_t(button)]);
}

// Releasing through the edges lets readers see the buttons go up, and clearing the axes keeps a
// pushed stick from staying pushed.
void InputState::OnGamepadDisconnected() {
    for (auto& e : m_padButtons) Release(e);
    m_padAxes.fill(0.0f);
}

void InputState::OnAcceleration(glm::vec3 g) {
    // A bad sample is dropped and the last good one stays.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    m_sensor = g;
    m_hasSensor = true;
}

void InputState::OnFocusLost() {
    for (auto& e : m_keys) Release(e);
    OnGamepadDisconnected();
    for (auto& slot : m_touches)
        if (slot.used) PointerEnd(slot, slot.pointer.position, PointerPhase::Cancelled);
    if (m_mousePointer.used)
        PointerEnd(m_mousePointer, m_mousePointer.pointer.position, PointerPhase::Cancelled);
}

// --- Pointers ---

void InputState::PointerDown(PointerSlot& slot, int id, int64_t finger, glm::vec2 position, bool isMouse) {
    // The full reset clears the movement and any pending end left by the slot's previous stroke.
    slot = PointerSlot{};
    slot.used = true;
    slot.finger = finger;
    slot.pointer.id = id;
    slot.pointer.position = position;
    slot.pointer.phase = PointerPhase::Began;
    slot.pointer.isMouse = isMouse;
}

void InputState::PointerMove(PointerSlot& slot, glm::vec2 position) {
    Pointer& p = slot.pointer;
    // Once a stroke has ended or is about to, later moves must not shift the point where it ended.
    if (slot.endPending || p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled) return;
    // Movement adds up, so several moves in one frame are reported as one total.
    p.deltaPosition += position - p.position;
    p.position = position;
    // Began is kept for the whole frame even if the pointer moves; changing it to Moved would hide
    // the start from readers.
    if (p.phase != PointerPhase::Began) p.phase = PointerPhase::Moved;
}

void InputState::PointerEnd(PointerSlot& slot, glm::vec2 position, PointerPhase phase) {
    Pointer& p = slot.pointer;
    // The first end wins: a cancel that follows a lift changes nothing.
    if (slot.endPending || p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled) return;
    if (p.phase == PointerPhase::Began) {
        // Keep the Began visible for this frame; the end shows in the next one.
        slot.endPending = true;
        slot.pendingPhase = phase;
        slot.pendingPosition = position;
        return;
    }
    p.deltaPosition += position - p.position;
    p.position = position;
    p.phase = phase;
}

// Moves the stroke on by one frame. A tap that starts and ends in frame 5 shows Began in frame 5
// and Ended in frame 6, and its slot is free again from frame 7.
void InputState::PointerLatch(PointerSlot& slot) {
    if (!slot.used) return;
    Pointer& p = slot.pointer;
    if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled) {
        slot.used = false;
        return;
    }
    if (slot.endPending) {
        slot.endPending = false;
        // The movement is assigned, not added: what came before was already reported with the
        // Began.
        p.deltaPosition = slot.pendingPosition - p.position;
        p.position = slot.pendingPosition;
        p.phase = slot.pendingPhase;
        return;
    }
    p.deltaPosition = glm::vec2(0.0f);
    p.phase = PointerPhase::Stationary;
}

InputState::PointerSlot* InputState::FindTouch(int64_t finger) {
    for (auto& slot : m_touches) {
        if (!slot.used || slot.finger != finger || slot.endPending) continue;
        if (slot.pointer.phase == PointerPhase::Ended || slot.pointer.phase == PointerPhase::Cancelled)
            continue;
        return &slot;
    }
    return nullptr;
}

// The mouse pointer has id 0, like the touch in the first slot, so it is listed only when there
// are no touches. The span points into a member buffer that the next call overwrites.
std::span<const Pointer> InputState::Pointers() {
    size_t n = 0;
    for (const auto& slot : m_touches)
        if (slot.used) m_pointerView[n++] = slot.pointer;
    if (n == 0 && m_mousePointer.used) m_pointerView[n++] = m_mousePointer.pointer;
    return {m_pointerView.data(), n};
}

// --- Names ---

int InputState::FindAxis(std::string_view name) const {
    auto it = m_axisIndex.find(name);
    return it == m_axisIndex.end() ? -1 : it->second;
}

// Returns an index rather than a reference, because adding an entry may move the others in memory.
int InputState::FindOrAddAxis(std::string_view name) {
    if (int i = FindAxis(name); i >= 0) return i;
    m_axes.push_back(AxisEntry{std::string(name)});
    m_axisIndex.emplace(std::string(name), int(m_axes.size() - 1));
    return int(m_axes.size() - 1);
}

int InputState::FindButton(std::string_view name) const {
    auto it = m_buttonIndex.find(name);
    return it == m_buttonIndex.end() ? -1 : it->second;
}

int InputState::FindOrAddButton(std::string_view name) {
    if (int i = FindButton(name); i >= 0) return i;
    m_buttons.push_back(ButtonEntry{std::string(name)});
    m_buttonIndex.emplace(std::string(name), int(m_buttons.size() - 1));
    return int(m_buttons.size() - 1);
}

void InputState::ReportUndeclared(std::string_view kind, std::string_view name, std::string_view section,
                                  bool& reported) {
    if (reported) return;
    reported = true;
    Log::Error(
        "Input: {} \"{}\" is read but not declared in {} and nothing has written it; it reads as "
        "released/0 (declare it under /{}, with no bindings if only on-screen controls drive it)",
        kind, name, m_map.FileName(), section);
}

// --- Virtual writers ---

void InputState::SetVirtualAxis(std::string_view name, float value, int writer) {
    // A non-finite value would upset the comparison of magnitudes in Evaluate, so it counts as 0.
    if (!std::isfinite(value)) value = 0.0f;
    AxisEntry& e = m_axes[size_t(FindOrAddAxis(name))];
    // Each writer id owns one value, and writing again replaces it. Two on-screen controls with
    // different ids can thus drive one axis, and the stronger push wins.
    for (auto& w : e.writers) {
        if (w.id == writer) {
            w.value = value;
            return;
        }
    }
    e.writers.push_back(Writer{writer, value});
}

// Removes the writer altogether, where writing 0 would leave it in place. An unknown name is not
// added.
void InputState::ClearVirtualAxis(std::string_view name, int writer) {
    const int i = FindAxis(name);
    if (i < 0) return;
    auto& ws = m_axes[size_t(i)].writers;
    ws.erase(std::remove_if(ws.begin(), ws.end(), [&](const Writer& w) { return w.id == writer; }), ws.end());
}

void InputState::PressVirtualButton(std::string_view name) {
    Press(m_buttons[size_t(FindOrAddButton(name))].onScreen);
}

void InputState::ReleaseVirtualButton(std::string_view name) {
    Release(m_buttons[size_t(FindOrAddButton(name))].onScreen);
}

// --- Axes ---

float InputState::Digital(const AxisBinding& b) const {
    // Opposite directions cancel to 0, which the smoothing treats as released. Several keys for
    // one direction still count as 1.
    bool pos = false, neg = false;
    for (Key k : b.positive) pos = pos || Held(m_keys[size_t(k)]);
    for (Key k : b.negative) neg = neg || Held(m_keys[size_t(k)]);
    for (GamepadButton g : b.gamepadPositive) pos = pos || Held(m_padButtons[size_t(g)]);
    for (GamepadButton g : b.gamepadNegative) neg = neg || Held(m_padButtons[size_t(g)]);
    return float(pos) - float(neg);
}

float InputState::Analog(const AxisBinding& b) const {
    float best = 0.0f;
    const float sign = b.invert ? -1.0f : 1.0f;
    if (b.gamepadAxis || b.gamepadAxisNegative) {
        float v = 0.0f;
        if (b.gamepadAxis) v += m_padAxes[size_t(*b.gamepadAxis)];
        if (b.gamepadAxisNegative) v -= m_padAxes[size_t(*b.gamepadAxisNegative)];
        v = std::clamp(v, -1.0f, 1.0f);
        const float mag = std::fabs(v);
        if (mag > b.deadZone)
            Consider(best, sign * std::copysign((mag - b.deadZone) / (1.0f - b.deadZone), v));
    }
    if (!b.gamepadHalvesPositive.empty() || !b.gamepadHalvesNegative.empty()) {
        auto push = [&](const std::vector<GamepadHalfAxis>& halves) {
            float most = 0.0f;
            for (const GamepadHalfAxis& h : halves) {
                const float r = m_padAxes[size_t(h.axis)];
                most = std::max(most, h.negative ? -r : r);
            }
            return most;
        };
        const float v =
            std::clamp(push(b.gamepadHalvesPositive) - push(b.gamepadHalvesNegative), -1.0f, 1.0f);
        const float mag = std::fabs(v);
        // The halves already say which way they push: no inversion.
        if (mag > b.deadZone) Consider(best, std::copysign((mag - b.deadZone) / (1.0f - b.deadZone), v));
    }
    bool holding = b.mouseHold.empty();
    for (Key k : b.mouseHold) holding = holding || Held(m_keys[size_t(k)]);
    switch (b.mouse) {
        case MouseAxis::X:
            if (holding) Consider(best, sign * m_mouseDelta.x * b.mouseScale);
            break;
        case MouseAxis::Y:
            if (holding) Consider(best, sign * m_mouseDelta.y * b.mouseScale);
            break;
        case MouseAxis::ScrollWheel:
            Consider(best, sign * m_scroll.y * b.mouseScale);
            break;
        case MouseAxis::None:
            break;
    }
    return best;
}

float InputState::Evaluate(std::string_view name, bool raw) {
    StepAxesIfDue();
    const int i = FindAxis(name);
    if (i < 0) {
        if (m_map.IsLoaded())
            ReportUndeclared("axis", name, "axes", m_axes[size_t(FindOrAddAxis(name))].reported);
        return 0.0f;
    }
    AxisEntry& e = m_axes[size_t(i)];
    float best = 0.0f;
    bool unclamped = false;
    if (e.binding >= 0) {
        const AxisBinding& b = m_map.Axes()[size_t(e.binding)];
        const float digital = Digital(b);
        Consider(best, raw ? digital : Settled(e.smoothed, digital, b));
        Consider(best, Analog(b));
        unclamped = b.mouse != MouseAxis::None;
    } else if (e.writers.empty() && m_map.IsLoaded()) {
        ReportUndeclared("axis", name, "axes", e.reported);
    }
    for (const Writer& w : e.writers) Consider(best, w.value);
    return unclamped ? best : std::clamp(best, -1.0f, 1.0f);
}

float InputState::GetAxis(std::string_view name) {
    return Evaluate(name, false);
}
float InputState::GetAxisRaw(std::string_view name) {
    return Evaluate(name, true);
}

// --- Buttons ---

template <typename F>
void InputState::ForEachSource(const ButtonEntry& entry, F&& f) const {
    // The on-screen source is visited even without a binding, so a button driven only by virtual
    // writers works.
    f(entry.onScreen);
    if (entry.binding < 0) return;
    const ButtonBinding& b = m_map.Buttons()[size_t(entry.binding)];
    for (Key k : b.keys) f(m_keys[size_t(k)]);
    for (GamepadButton g : b.gamepad) f(m_padButtons[size_t(g)]);
}

bool InputState::GetButton(std::string_view name) {
    const int i = FindButton(name);
    if (i < 0) {
        if (m_map.IsLoaded())
            ReportUndeclared("button", name, "buttons", m_buttons[size_t(FindOrAddButton(name))].reported);
        return false;
    }
    bool held = false;
    ForEachSource(m_buttons[size_t(i)], [&](const Edge& e) { held = held || Held(e); });
    return held;
}

bool InputState::GetButtonDown(std::string_view name) {
    const int i = FindButton(name);
    // For an unknown name GetButton logs the report and returns false.
    if (i < 0) return GetButton(name);
    bool anyDown = false, anyHeldBefore = false;
    ForEachSource(m_buttons[size_t(i)], [&](const Edge& e) {
        anyDown = anyDown || e.down;
        anyHeldBefore = anyHeldBefore || e.heldAtBegin;
    });
    // The sources act as one button: with Space held, pressing a second bound key gives no new
    // down.
    return anyDown && !anyHeldBefore;
}

bool InputState::GetButtonUp(std::string_view name) {
    const int i = FindButton(name);
    if (i < 0) return GetButton(name);
    bool anyUp = false, anyHeldNow = false;
    ForEachSource(m_buttons[size_t(i)], [&](const Edge& e) {
        anyUp = anyUp || e.up;
        anyHeldNow = anyHeldNow || e.held;
    });
    // Letting go of one of two held keys is not an up; the last one has to be released. A press
    // and release within one frame yields both a down and an up.
    return anyUp && !anyHeldNow;
}

// --- Keys ---

bool InputState::GetKey(Key key) const {
    if (key == Key::Back) key = Key::Escape;
    const int k = int(key);
    return k > 0 && k < kKeyCount && Held(m_keys[size_t(k)]);
}

// Looks at the single key's edge, so a held key released and pressed again within one frame counts
// as down here, though not in GetButtonDown.
bool InputState::GetKeyDown(Key key) const {
    if (key == Key::Back) key = Key::Escape;
    const int k = int(key);
    return k > 0 && k < kKeyCount && m_keys[size_t(k)].down;
}

bool InputState::GetKeyUp(Key key) const {
    if (key == Key::Back) key = Key::Escape;
    const int k = int(key);
    return k > 0 && k < kKeyCount && m_keys[size_t(k)].up;
}

bool InputState::GetGamepadButton(GamepadButton button) const {
    return Held(m_padButtons[size_t(button)]);
}

// --- Acceleration ---

float InputState::StandIn(const AxisBinding& b, float smoothed) const {
    // Merges sources as Evaluate does, but without virtual writers, and clamps even mouse input
    // because the result stands for a tilt.
    float best = Settled(smoothed, Digital(b), b);
    Consider(best, Analog(b));
    return std::clamp(best, -1.0f, 1.0f);
}

glm::vec3 InputState::Acceleration() {
    if (m_hasSensor) return m_sensor;
    const auto& bx = m_map.AccelerometerX();
    const auto& by = m_map.AccelerometerY();
    // With nothing bound the result is a device lying flat, with gravity straight down z.
    if (!bx && !by) return {0.0f, 0.0f, -1.0f};
    StepAxesIfDue();
    const float x = bx ? StandIn(*bx, m_accelSmoothed[0]) : 0.0f;
    const float y = by ? StandIn(*by, m_accelSmoothed[1]) : 0.0f;
    // z fills the vector up to a length of 1: x = 0.6 and y = 0 give -0.8. With x and y both 1 the
    // rest would be -1, and the square root of that is NaN, so it is held at 0.
    return {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

}  // namespace slipway
