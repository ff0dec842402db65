/*
 * Ties component types to the text names under which the registry knows them, all in one call that
 * keeps no state of its own.
 */
#include "game/controls/ControlsComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/controls/DrivingControlsTarget.hpp"
#include "game/controls/MultipleCameraAnglesUI.hpp"
#include "game/controls/MyVehicleUIController.hpp"
#include "game/controls/MyVehicleViewConfig.hpp"
#include "game/controls/SteeringOptions.hpp"
#include "game/controls/VehicleCameraAnglesConfig.hpp"

namespace slipway::game {

// Each name is a string separate from the C++ type, so renaming a class leaves its registered name
// as it was until the string is edited too.
void RegisterControlsComponents() {
    // Camera angles
    ComponentRegistry::Register<VehicleCameraAnglesConfig>("VehicleCameraAnglesConfig");
    ComponentRegistry::Register<MyVehicleViewConfig>("MyVehicleViewConfig");
    ComponentRegistry::Register<MultipleCameraAnglesUI>("MultipleCameraAnglesUI");
    // Driving controls
    ComponentRegistry::Register<MyVehicleUIController>("MyVehicleUIController");
    ComponentRegistry::Register<SteeringOptions>("SteeringOptions");
    ComponentRegistry::Register<DrivingControlsTarget>("DrivingControlsTarget");
}

}  // namespace slipway::game
