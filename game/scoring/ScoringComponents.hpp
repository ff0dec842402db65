#pragma once
// Registers the timer, star and cash-label components with the component registry.

namespace slipway::game {
void RegisterScoringComponents();
}
