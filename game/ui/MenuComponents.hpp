#pragma once
// Registers the menu and screen-action components (common actions, screen controllers, level menu,
// splash, main menu, loading, extra-time offer) with the component registry.

namespace slipway::game {
void RegisterMenuComponents();
}
