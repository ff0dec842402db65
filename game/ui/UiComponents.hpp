#pragma once
// Registers the screen manager and gameplay HUD components with the component registry.

namespace slipway::game {
void RegisterGameUiComponents();
}
