#pragma once
// VehicleCameraAnglesConfig: a machine's list of camera angles. It sits on an object inside the
// machine; its direct children, in child order, are the angles (each with a MyVehicleViewConfig).
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class VehicleCameraAnglesConfig : public Behaviour {
public:
    // The direct children in child order, collected once when the component wakes.
    std::vector<Ref<Object>> m_cameraAngles;

    void Awake() override;

    static void Reflect(ComponentBuilder<VehicleCameraAnglesConfig>& b);
};

}  // namespace slipway::game
