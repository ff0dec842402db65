#pragma once
// InputSystem: starts each frame's input (edges, smoothing), takes the platform's events (window, keyboard,
// mouse, touches, controllers) and feeds the scripted timeline, first thing in the frame. A script's "quit"
// ends the run after that frame.
#include <functional>
#include <optional>

#include "engine/core/World.hpp"
#include "engine/input/InputScript.hpp"

namespace slipway {

class InputState;

class InputSystem : public WorldSystem {
public:
    InputSystem() { order = -1000; }
    void SetScript(InputScript script) { m_script = std::move(script); }
    const InputScript* Script() const { return m_script ? &*m_script : nullptr; }
    // Reads the platform's events into the state; runs after the state's BeginFrame, before the script.
    std::function<void(InputState&)> platformEvents;
    void BeginFrame() override;

private:
    std::optional<InputScript> m_script;
};

}  // namespace slipway
