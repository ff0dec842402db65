#pragma once
// GameplayHud: the gameplay HUD's machine widgets as the level rules and the machines drive them: the
// control panels, the notification panel, the blink panel between two tasks and the welding and painting
// bars. game/ui's GamplayUIController implements it; the others reach it through ScreenRequests::Hud().
#include <string>

#include "engine/routines/Behaviour.hpp"
#include "game/flow/ControlName.hpp"

namespace slipway::game {

class GameplayHud : public Behaviour {
public:
    // Shows the panel at position _controlName; hides the others only when shouldHideOthers.
    virtual void LockControls(ControlName _controlName, bool shouldHideOthers) = 0;
    // Shows the message; the panel closes 3 seconds later (each message closes it 3 s after itself).
    virtual void SetGPNotification(const std::string& notifText) = 0;
    // The flash between two tasks; the next task starts when the flash is over.
    virtual void EnableBlinkPanel() = 0;
    virtual void ResetWelding(bool isEnabled) = 0;
    virtual void DoWelding(float currentTime, float totalTime) = 0;
    virtual void Paint(bool isEnabled) = 0;
    virtual void DoPainting(float currentValue, float totalValue) = 0;
    // Whether the spray button is held; read every frame by the texture painter.
    virtual bool IsPainting() const = 0;
};

}  // namespace slipway::game
