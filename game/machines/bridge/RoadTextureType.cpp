/*
 * Pairs each enumerator's name with its number; both must match the enum.
 */
#include "game/machines/bridge/RoadTextureType.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::RoadTextureType>::Get() {
    return {{"none", 0}, {"Asphalt", 1}, {"Road", 2}};
}
