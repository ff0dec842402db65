#pragma once
// Registers the component types of every machine family (game/machines/<family>).

namespace slipway::game {

void RegisterMachineComponents();

}  // namespace slipway::game
