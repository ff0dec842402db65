#include "game/ui/OffScreenPointerItem.hpp"

#include "engine/ui/OffScreenIndicator.hpp"
#include "game/levels/GameController.hpp"

namespace slipway::game {

void OffScreenPointerItem::Reflect(ComponentBuilder<OffScreenPointerItem>& b) {
    SLIPWAY_FIELD(b, m_OffScreenIndicator);
    SLIPWAY_FIELD(b, indicatorId);
}

void OffScreenPointerItem::OnEnable() {
    StartRoutine(AddItem());
}

void OffScreenPointerItem::OnDisable() {
    RemoveItem();
}

void OffScreenPointerItem::OnDestroy() {
    RemoveItem();
}

Routine OffScreenPointerItem::AddItem() {
    while (true) {
        if (ui::OffScreenIndicator* indicator = m_OffScreenIndicator.Get()) {
            // The indicator clamps the style number into its style list.
            indicator->AddTarget(GetObject(), indicatorId);
            co_return;
        }
        if (GameController* game = GameController::instance.Get())
            m_OffScreenIndicator = game->m_OffScreenIndicator;
        co_await NextFrame{};
    }
}

// Both OnDisable and OnDestroy come here, so one object may ask for removal twice.
void OffScreenPointerItem::RemoveItem() {
    if (ui::OffScreenIndicator* indicator = m_OffScreenIndicator.Get()) indicator->RemoveTarget(GetObject());
}

}  // namespace slipway::game
