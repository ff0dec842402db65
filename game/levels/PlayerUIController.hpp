#pragma once
// PlayerUIController: shows a machine's control panels on the gameplay HUD whenever the machine
// becomes visible as the player's machine.
//
// Content: on or inside a machine object, below the PlayerController's object. Designer fields:
//   playerName    the machine whose panels these are
//   controlNames  the panels to show, in order
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/flow/ControlName.hpp"
#include "game/levels/PlayerName.hpp"

namespace slipway::game {

class GameplayHud;
class ScreenRequests;

class PlayerUIController : public Behaviour {
public:
    PlayerName playerName = PlayerName::none;
    std::vector<ControlName> controlNames;

    void OnEnable() override;

    // Runs the panel set-up again (for a button).
    void ResetUI();
    void DeactivateAllUI();
    void ActivatePlayerUI();
    void ActivateRequiredUI(const std::vector<ControlName>& controls);

    static void Reflect(ComponentBuilder<PlayerUIController>& b);

private:
    Routine SetUpPanels();

    Ref<ScreenRequests> dialogManager;
    Ref<GameplayHud> gamplayUIController;
};

}  // namespace slipway::game
