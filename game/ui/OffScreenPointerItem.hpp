#pragma once
// OffScreenPointerItem: put on a target object, it registers the target with the off-screen indicator
// (arrows at the screen edge) while the object is active, and unregisters it when disabled or removed.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::ui {
class OffScreenIndicator;
}

namespace slipway::game {

class OffScreenPointerItem : public Behaviour {
public:
    // Taken from GameController's m_OffScreenIndicator when not set.
    Ref<ui::OffScreenIndicator> m_OffScreenIndicator;
    // Which of the indicator's arrow styles; clamped into its style list.
    int indicatorId = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Registers the target once the indicator is known, waiting a frame at a time for it.
    Routine AddItem();
    void RemoveItem();

    static void Reflect(ComponentBuilder<OffScreenPointerItem>& b);
};

}  // namespace slipway::game
