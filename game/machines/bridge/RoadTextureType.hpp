#pragma once
// RoadTextureType: what the bridge's road deck is surfaced with.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class RoadTextureType : int {
    none = 0,     // bare cement (the controller's cementMaterial)
    Asphalt = 1,  // whatever material the deck has in the scene
    Road = 2,     // the finished road (the controller's roadMaterial)
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::RoadTextureType> {
    static std::vector<EnumValue> Get();
};
