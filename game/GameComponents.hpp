#pragma once
// Registers every game component type with the engine's component registry.

namespace slipway::game {
void RegisterGameComponents();
}
