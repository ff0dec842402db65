#pragma once
// GamplayUIController: the gameplay HUD's machine widgets: control panels, the notification panel,
// the welding and painting buttons with their bars, and the blink panel between two tasks.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/ui/ControlName.hpp"
#include "game/ui/ControlScreen.hpp"

namespace slipway::ui {
class Image;
}

namespace slipway::game {

class GameController;
class PlayerController;
class ResetBlink;

class GamplayUIController : public Behaviour {
public:
    Ref<PlayerController> m_PlayerController;
    Ref<GameController> m_GameController;
    Ref<Object> ChangeTaskBtn;
    Ref<ResetBlink> blinkPanel;
    // Entry n is the panel of ControlName number n.
    std::vector<ControlScreen> controlsUI;
    // Its message label is the text on the first child of its first child.
    Ref<Object> NotificationPanel;
    Ref<Object> WeldingBtnParent;
    Ref<ui::Image> WeldingFill;
    Ref<Object> PaintOnBtn;
    Ref<ui::Image> PaintFill;
    // Read every frame by the texture painter.
    bool isPainting = false;

    void Awake() override;
    void Start() override;

    // Shows the panel at position _controlName; hides the others only when shouldHideOthers.
    void LockControls(ControlName _controlName, bool shouldHideOthers);
    // Shows the message; the panel closes 3 seconds later (each message closes it 3 s after itself).
    void SetGPNotification(const std::string& notifText);
    // The flash between two tasks; the next task starts when the flash is over.
    void EnableBlinkPanel();
    void Welding(bool isEnabled);
    void ResetWelding(bool isEnabled);
    void DoWelding(float currentTime, float totalTime);
    void Paint(bool isEnabled);
    void DoPainting(float currentValue, float totalValue);

    static void Reflect(ComponentBuilder<GamplayUIController>& b);

private:
    Routine CloseNotification();
};

}  // namespace slipway::game
