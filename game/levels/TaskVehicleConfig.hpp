#pragma once
// TaskVehicleConfig: a machine a task uses and, optionally, the object whose world pose it takes.
#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/levels/PlayerName.hpp"

namespace slipway::game {

struct TaskVehicleConfig {
    PlayerName m_vehicleName = PlayerName::none;
    // The object whose transform gives the position and rotation; may be empty.
    Ref<Object> vehicleTransform;

    static void Reflect(TypeBuilder<TaskVehicleConfig>& b) {
        SLIPWAY_FIELD(b, m_vehicleName);
        SLIPWAY_FIELD(b, vehicleTransform);
    }
};

}  // namespace slipway::game
