#pragma once
// ControlsAppearance: the player's size and opacity of the on-screen controls (the machines' control
// panels and the driving controls), from the preferences, applied while the HUD is shown and again at
// once whenever the settings screen changes them. A panel grows or shrinks towards the screen edge it
// is anchored to, so a larger panel does not leave the screen.
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ControlsAppearance : public Behaviour {
public:
    // The panels that hold on-screen controls (designer).
    std::vector<Ref<Object>> Panels;

    void OnEnable() override;
    void OnDisable() override;
    void Apply();

    static void Reflect(ComponentBuilder<ControlsAppearance>& b);

private:
    int m_listener = 0;
};

}  // namespace slipway::game
