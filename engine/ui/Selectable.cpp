#include "engine/ui/Selectable.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"

namespace slipway::ui {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& b) {
    SLIPWAY_FIELD(b, normalColor);
    SLIPWAY_FIELD(b, highlightedColor);
    SLIPWAY_FIELD(b, pressedColor);
    SLIPWAY_FIELD(b, disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

bool Selectable::IsPressed() const {
    const EventSystem* es = GetWorld().GetSystem<EventSystem>();
    return es && es->IsPressed(GetObject());
}

bool Selectable::IsHovered() const {
    const EventSystem* es = GetWorld().GetSystem<EventSystem>();
    return es && es->IsHovered(GetObject());
}

SelectionState Selectable::CurrentState() const {
    // The order ranks the states: a disabled control stays Disabled even under a held finger, and
    // a pressed one shows Pressed although it is hovered too.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsHovered()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (CurrentState()) {
        case SelectionState::Disabled:
            return colors.disabledColor;
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Highlighted:
            return colors.highlightedColor;
        case SelectionState::Normal:
            break;
    }
    return colors.normalColor;
}

}  // namespace slipway::ui
