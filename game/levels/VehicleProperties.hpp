#pragma once
// VehicleProperties: one machine of the player's machine list: its name, its root object, and the
// objects switched on and off whenever it is made current or shown.
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/levels/PlayerName.hpp"

namespace slipway::game {

struct VehicleProperties {
    PlayerName m_playerName = PlayerName::none;
    Ref<Object> VehicleObject;
    std::vector<Ref<Object>> essentialObjects;
    std::vector<Ref<Object>> inEssentialObjects;

    static void Reflect(TypeBuilder<VehicleProperties>& b) {
        SLIPWAY_FIELD(b, m_playerName);
        SLIPWAY_FIELD(b, VehicleObject);
        SLIPWAY_FIELD(b, essentialObjects);
        SLIPWAY_FIELD(b, inEssentialObjects);
    }
};

}  // namespace slipway::game
