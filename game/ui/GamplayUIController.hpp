#pragma once
// GamplayUIController: the gameplay HUD's machine widgets: control panels, the notification panel,
// the welding and painting buttons with their bars, and the blink panel between two tasks.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/flow/GameplayHud.hpp"
#include "game/ui/ControlScreen.hpp"

namespace slipway::ui {
class Image;
}

namespace slipway::game {

class GameController;
class PlayerController;
class ResetBlink;

class GamplayUIController : public GameplayHud {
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
    // Read every frame by the texture painter (IsPainting).
    bool isPainting = false;

    void Awake() override;
    void Start() override;

    void LockControls(ControlName _controlName, bool shouldHideOthers) override;
    void SetGPNotification(const std::string& notifText) override;
    void EnableBlinkPanel() override;
    void Welding(bool isEnabled);
    void ResetWelding(bool isEnabled) override;
    void DoWelding(float currentTime, float totalTime) override;
    void Paint(bool isEnabled) override;
    void DoPainting(float currentValue, float totalValue) override;
    bool IsPainting() const override { return isPainting; }

    static void Reflect(ComponentBuilder<GamplayUIController>& b);

private:
    Routine CloseNotification();
};

}  // namespace slipway::game
