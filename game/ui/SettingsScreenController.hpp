#pragma once
// SettingsScreenController: the main menu's settings screen (the volume sliders belong to the sound
// manager); closing it returns to the menu.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SettingsScreenController : public Behaviour {
public:
    void CloseSettingsDialog();

    static void Reflect(ComponentBuilder<SettingsScreenController>& b);
};

}  // namespace slipway::game
