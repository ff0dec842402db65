#include "game/machines/parking/ParkingBarLoaded.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

void ParkingBarLoaded::Reflect(ComponentBuilder<ParkingBarLoaded>& b) {
    SLIPWAY_FIELD(b, _levelController);
}

void ParkingBarLoaded::Awake() {
    Object* first = gameObject().GetChild(0);
    Object* bar = first ? first->GetChild(0) : nullptr;
    fillBar = bar ? bar->GetComponent<ui::Image>() : nullptr;
    if (!fillBar)
        Log::Error(
            "ParkingBarLoaded on '{}': expected an Image on the first child of its first child; the bar "
            "fills "
            "invisibly",
            gameObject().name());
}

void ParkingBarLoaded::OnEnable() {
    FixedLog::Info("ParkingBarLoaded OnEnble");
    SetFillAmount(0.0f);
    StartRoutine(Fill());
}

float ParkingBarLoaded::FillAmount() const {
    const ui::Image* image = fillBar.Get();
    return image ? image->fillAmount() : m_fill;
}

void ParkingBarLoaded::SetFillAmount(float amount) {
    // Stored even when an image exists, but FillAmount reads it only without one; the fill loop
    // therefore ends either way.
    m_fill = amount;
    if (ui::Image* image = fillBar.Get()) image->SetFillAmount(amount);
}

Routine ParkingBarLoaded::Fill() {
    FixedLog::Info("BB");
    while (FillAmount() < 0.7f) {
        FixedLog::Info("CC");
        SetFillAmount(FillAmount() + 0.05f);
        co_await NextFrame{};
    }
    FixedLog::Info("AA");
    while (true) {
        if (LevelsController* levels = _levelController.Get()) {
            levels->ChangeTask();
            gameObject().SetActive(false);
            co_return;
        }
        if (GameController* game = GameController::instance.Get()) _levelController = game->m_levelController;
        co_await NextFrame{};
    }
}

}  // namespace slipway::game
