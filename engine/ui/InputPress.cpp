#include "engine/ui/InputPress.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"

namespace slipway::ui {

namespace {
void ShowPressed(Object& o, bool pressed) {
    const float s = pressed ? InputPress::kPressedScale : 1.0f;
    o.transform().SetLocalScale(Vec3(s, s, 1.0f));
}

bool Declared(std::string_view button) {
    return !button.empty() && Input::Current().Map().FindButton(button);
}
}  // namespace

void InputPress::Reflect(ComponentBuilder<InputPress>& b) {
    SLIPWAY_FIELD(b, buttonName);
}

void InputPress::Update() {
    if (!Declared(buttonName)) return;
    InputState& in = Input::Current();
    EventSystem& events = EventSystem::For(GetWorld());
    if (!m_held && in.GetButtonDown(buttonName)) {
        m_held = events.SubmitDown(GetObject());
        if (m_held) ShowPressed(GetObject(), true);
    } else if (m_held && !in.GetButton(buttonName)) {
        m_held = false;
        ShowPressed(GetObject(), false);
        events.SubmitUp(GetObject(), true);
    }
}

void InputPress::OnDisable() {
    if (!m_held) return;
    // Hidden mid-press (the task ended): let go without a click.
    m_held = false;
    ShowPressed(GetObject(), false);
}

void InputEcho::Reflect(ComponentBuilder<InputEcho>& b) {
    SLIPWAY_FIELD(b, axisName);
    SLIPWAY_FIELD(b, direction);
    SLIPWAY_FIELD(b, threshold);
    SLIPWAY_FIELD(b, buttonName);
}

void InputEcho::Update() {
    InputState& in = Input::Current();
    bool on = false;
    if (!axisName.empty() && in.Map().FindAxis(axisName)) {
        const float v = in.GetAxis(axisName);
        on = direction > 0.0f ? v > threshold : direction < 0.0f ? v < -threshold : std::fabs(v) > threshold;
    }
    if (Declared(buttonName)) on = on || in.GetButton(buttonName);
    if (on != m_on) ShowPressed(GetObject(), on);
    m_on = on;
}

void InputEcho::OnDisable() {
    if (m_on) ShowPressed(GetObject(), false);
    m_on = false;
}

}  // namespace slipway::ui
