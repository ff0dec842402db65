#pragma once
// Button: a control that runs its onClick event when pressed and released over it while interactable.
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace slipway::ui {

class Button : public Selectable {
public:
    Event onClick;

    static void Reflect(ComponentBuilder<Button>& b);
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace slipway::ui
