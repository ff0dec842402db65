#pragma once
// ButtonClickSoundController: gives the button on its object the click sound of the scene's sound
// manager, for as long as the component is enabled.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ButtonClickSoundController : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ComponentBuilder<ButtonClickSoundController>&) {}

private:
    bool m_listenerAdded = false;
    bool m_listening = false;
};

}  // namespace slipway::game
