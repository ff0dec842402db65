#pragma once
// Registers the level, task, machine and per-task set-up components with the component registry.

namespace slipway::game {
void RegisterLevelsComponents();
}
