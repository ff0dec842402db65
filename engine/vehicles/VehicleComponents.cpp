#include "engine/vehicles/VehicleComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"

namespace slipway {

void RegisterVehicleComponents() {
    ComponentRegistry::Register<VehicleCameraController>("VehicleCameraController");
    ComponentRegistry::Register<TrackedVehicleController>("TrackedVehicleController");
}

}  // namespace slipway
