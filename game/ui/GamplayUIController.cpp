#include "game/ui/GamplayUIController.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/arm/CollisionController.hpp"
#include "game/ui/ResetBlink.hpp"

namespace slipway::game {

void GamplayUIController::Reflect(ComponentBuilder<GamplayUIController>& b) {
    SLIPWAY_FIELD(b, ChangeTaskBtn);
    SLIPWAY_FIELD(b, blinkPanel);
    SLIPWAY_FIELD(b, controlsUI);
    SLIPWAY_FIELD(b, NotificationPanel);
    SLIPWAY_FIELD(b, WeldingBtnParent);
    SLIPWAY_FIELD(b, WeldingFill);
    SLIPWAY_FIELD(b, PaintOnBtn);
    SLIPWAY_FIELD(b, PaintFill);
    SLIPWAY_FIELD(b, isPainting);
    SLIPWAY_METHOD(b, EnableBlinkPanel);
    SLIPWAY_METHOD(b, Welding);
    SLIPWAY_METHOD(b, ResetWelding);
    SLIPWAY_METHOD(b, Paint);
    SLIPWAY_METHOD(b, SetGPNotification);
}

void GamplayUIController::Awake() {
    if (Object* button = ChangeTaskBtn.Get()) button->SetActive(false);
    // No list position equals -1, so this hides all the panels.
    LockControls(ControlName::none, true);
}

void GamplayUIController::Start() {
    m_GameController = GameController::instance;
    // Without a game controller m_PlayerController is not filled here, and while it is empty
    // Welding returns without effect.
    if (GameController* game = m_GameController.Get()) m_PlayerController = game->m_playerController;
    if (Object* o = WeldingBtnParent.Get()) o->SetActive(false);
    Paint(false);
}

// For PaintUI (3) entry 3 is shown, whatever its label says. A number past the end of the list
// shows nothing, but still hides the rest if asked to.
void GamplayUIController::LockControls(ControlName _controlName, bool shouldHideOthers) {
    const int wanted = int(_controlName);
    for (size_t n = 0; n < controlsUI.size(); ++n) {
        Object* panel = controlsUI[n].ControlUIObject.Get();
        // An empty entry keeps its place in the list, so the numbers of the panels after it do not
        // shift.
        if (!panel) continue;
        if (int(n) == wanted)
            panel->SetActive(true);
        else if (shouldHideOthers)
            panel->SetActive(false);
    }
}

void GamplayUIController::SetGPNotification(const std::string& notifText) {
    Object* panel = NotificationPanel.Get();
    if (!panel) {
        Log::Error("GamplayUIController on '{}': NotificationPanel is not set; message '{}' not shown",
                   GetObject().name(), notifText);
        return;
    }
    panel->SetActive(true);
    Object* holder = panel->GetChild(0);
    Object* labelObject = holder ? holder->GetChild(0) : nullptr;
    if (ui::Text* label = labelObject ? labelObject->GetComponent<ui::Text>() : nullptr)
        label->SetText(notifText);
    else
        Log::Error(
            "GamplayUIController on '{}': NotificationPanel '{}' has no Text on the first child of its "
            "first child; message '{}' not shown",
            GetObject().name(), panel->name(), notifText);
    StartRoutine(CloseNotification());
}

Routine GamplayUIController::CloseNotification() {
    co_await WaitSeconds{3.0f};
    if (Object* panel = NotificationPanel.Get()) panel->SetActive(false);
}

void GamplayUIController::EnableBlinkPanel() {
    if (ResetBlink* blink = blinkPanel.Get())
        blink->EnableBlinkPanel();
    else
        Log::Error("GamplayUIController on '{}': blinkPanel is not set; the next task cannot start",
                   GetObject().name());
}

void GamplayUIController::Welding(bool isEnabled) {
    PlayerController* players = m_PlayerController.Get();
    Object* machine = players ? players->m_player() : nullptr;
    if (!machine) return;  // no machine in use: nothing to weld with
    if (CollisionController* arm = machine->GetComponent<CollisionController>())
        arm->shouldWeld = isEnabled;
    else
        Log::Error(
            "GamplayUIController: the current machine '{}' has no CollisionController on its root object; "
            "welding is not switched",
            machine->name());
}

// isEnabled decides only whether the button is visible; welding itself is switched off in both
// cases.
void GamplayUIController::ResetWelding(bool isEnabled) {
    Welding(false);
    if (Object* o = WeldingBtnParent.Get()) o->SetActive(isEnabled);
}

// The bar shows the finished share: 1.5 of 6 seconds fills it to 0.25.
void GamplayUIController::DoWelding(float currentTime, float totalTime) {
    // The image clamps to 0 … 1 and reads a 0/0 progress as empty.
    if (ui::Image* bar = WeldingFill.Get()) bar->SetFillAmount(currentTime / totalTime);
}

void GamplayUIController::Paint(bool isEnabled) {
    // The flag is set even when no PaintOnBtn is assigned, so painting does not depend on the
    // button.
    isPainting = isEnabled;
    if (Object* o = PaintOnBtn.Get()) o->SetActive(isEnabled);
}

// Filled by the same ratio as the welding bar: 30 of 120 gives 0.25.
void GamplayUIController::DoPainting(float currentValue, float totalValue) {
    if (ui::Image* bar = PaintFill.Get()) bar->SetFillAmount(currentValue / totalValue);
}

}  // namespace slipway::game
