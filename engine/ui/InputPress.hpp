#pragma once
// InputPress: works the on-screen control on its object from an input button, as a finger would: the
// control hears a press when the button goes down and a release and click when it comes up, so "hold to
// weld" holds and "tap to spray" taps. While held the control is drawn pressed in (scaled down a little).
#include <string>

#include "engine/core/ComponentRegistry.hpp"

namespace slipway::ui {

class InputPress : public Component {
public:
    std::string buttonName;
    static constexpr float kPressedScale = 0.92f;

    static void Reflect(ComponentBuilder<InputPress>& b);
    void Update() override;
    void OnDisable() override;

    bool IsHeld() const { return m_held; }

private:
    bool m_held = false;
};

// InputEcho: shows on an on-screen control that keys or a stick are doing its job elsewhere (the
// accelerator while W drives, the brake while Space holds): pressed in while the named axis is pushed
// past `threshold` the given way (0: either way) or the named button is held.
class InputEcho : public Component {
public:
    std::string axisName;
    float direction = 0.0f;
    float threshold = 0.3f;
    std::string buttonName;

    static void Reflect(ComponentBuilder<InputEcho>& b);
    void Update() override;
    void OnDisable() override;

    bool IsEchoing() const { return m_on; }

private:
    bool m_on = false;
};

}  // namespace slipway::ui
