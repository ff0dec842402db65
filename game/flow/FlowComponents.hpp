#pragma once
// Registers the game-flow components (scene controller) with the component registry.

namespace slipway::game {
void RegisterFlowComponents();
}
