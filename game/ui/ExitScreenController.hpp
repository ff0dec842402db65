#pragma once
// ExitScreenController: the main menu's exit screen: back to the menu, or quit; while the screen is up
// the back key (Escape on desktop) quits as well.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ExitScreenController : public Behaviour {
public:
    void DismissExitScreen();
    void ExitGame();

    void Update() override;

    static void Reflect(ComponentBuilder<ExitScreenController>& b);
};

}  // namespace slipway::game
