#pragma once
// ResetBlink: the blink panel, the flash shown between two tasks. Its clip deactivates the panel when
// the flash is over, and that deactivation starts the level's next task.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ResetBlink : public Behaviour {
public:
    // Shows the panel (its own object); the flash plays from there.
    void EnableBlinkPanel();
    void OnDisable() override;

    static void Reflect(ComponentBuilder<ResetBlink>& b);
};

}  // namespace slipway::game
