/*
 * Runs onClick when a click arrives, provided the inherited IsInteractable check passes.
 */
#include "engine/ui/Button.hpp"

namespace slipway::ui {

void Button::Reflect(ComponentBuilder<Button>& b) {
    ReflectSelectable(b);
    SLIPWAY_FIELD(b, onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace slipway::ui
