/*
 * Lists the camera angle's settings for the component builder and does nothing else; a field added
 * to the class stays unknown to the builder until it is listed here too.
 */
#include "game/controls/MyVehicleViewConfig.hpp"

namespace slipway::game {

void MyVehicleViewConfig::Reflect(ComponentBuilder<MyVehicleViewConfig>& b) {
    SLIPWAY_FIELD(b, lookAtPoint);
    SLIPWAY_FIELD(b, mode);
    SLIPWAY_FIELD(b, viewHeightRatio);
    SLIPWAY_FIELD(b, smoothFollowDistance);
    SLIPWAY_FIELD(b, startOrbitX);
    SLIPWAY_FIELD(b, startOrbitY);
    SLIPWAY_FIELD(b, distance);
    SLIPWAY_FIELD(b, minDistance);
    SLIPWAY_FIELD(b, maxDistance);
    SLIPWAY_FIELD(b, minVerticalAngle);
    SLIPWAY_FIELD(b, maxVerticalAngle);
}

}  // namespace slipway::game
