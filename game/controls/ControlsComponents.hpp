#pragma once

namespace slipway::game {
// Registers the driving-controls and camera components with the component registry.
void RegisterControlsComponents();
}  // namespace slipway::game
