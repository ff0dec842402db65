#include "engine/ui/NavigationScope.hpp"

namespace slipway::ui {

void NavigationShortcut::Reflect(TypeBuilder<NavigationShortcut>& b) {
    SLIPWAY_FIELD(b, button);
    SLIPWAY_FIELD(b, target);
}

void NavigationScope::Reflect(ComponentBuilder<NavigationScope>& b) {
    SLIPWAY_FIELD(b, navigable);
    SLIPWAY_FIELD(b, firstSelected);
    SLIPWAY_FIELD(b, cancelButton);
    SLIPWAY_FIELD(b, shortcuts);
}

}  // namespace slipway::ui
