/*
 * Opens the frame's input state, lets platform events in, then applies the script, if set, on the
 * same unscaled clock.
 */
#include "engine/app/InputSystem.hpp"

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace slipway {

void InputSystem::BeginFrame() {
    InputState& state = Input::Current();
    state.BeginFrame(Time::unscaledTime());
    if (platformEvents) platformEvents(state);
    if (m_script) {
        m_script->Apply(Time::unscaledTime(), state);
        // Asks to quit with 1 instead of 0 when the script had runtime errors.
        if (m_script->QuitRequested()) GetWorld().RequestQuit(m_script->RuntimeErrors() > 0 ? 1 : 0);
    }
}

}  // namespace slipway
