#pragma once
// Registers the vehicle layer's components (the wheeled vehicle, its standard input and the vehicle
// camera controller) with the component registry.

namespace slipway {

void RegisterVehicleComponents();

}  // namespace slipway
