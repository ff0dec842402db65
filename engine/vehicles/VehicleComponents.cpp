/*
 * Gives the component registry four vehicle component types, each under a string equal to its
 * class name; the strings are written out by hand, so renaming a class does not change its
 * registered name.
 */
#include "engine/vehicles/VehicleComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"

namespace slipway {

void RegisterVehicleComponents() {
    ComponentRegistry::Register<VehicleCameraController>("VehicleCameraController");
    ComponentRegistry::Register<WheeledVehicleController>("WheeledVehicleController");
    ComponentRegistry::Register<VehicleStandardInput>("VehicleStandardInput");
    ComponentRegistry::Register<TrackedVehicleController>("TrackedVehicleController");
}

}  // namespace slipway
