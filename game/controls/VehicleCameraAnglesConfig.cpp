/*
 * Collects the object's direct children, in child order, as the machine's camera angles when the
 * component wakes; children added later are not picked up.
 */
#include "game/controls/VehicleCameraAnglesConfig.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway::game {

void VehicleCameraAnglesConfig::Reflect(ComponentBuilder<VehicleCameraAnglesConfig>&) {}

void VehicleCameraAnglesConfig::Awake() {
    Object& self = gameObject();
    // Clearing first keeps a repeated Awake from listing a child twice.
    m_cameraAngles.clear();
    m_cameraAngles.reserve(self.childCount());
    for (size_t i = 0; i < self.childCount(); ++i) m_cameraAngles.emplace_back(self.GetChild(i));
    if (m_cameraAngles.empty())
        Log::Error(
            "VehicleCameraAnglesConfig on '{}': no angle objects among its children; the machine's camera "
            "is never configured",
            self.name());
}

}  // namespace slipway::game
