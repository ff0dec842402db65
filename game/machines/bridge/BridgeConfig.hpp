#pragma once
// BridgeConfig: how the bridge stands in one level: which parts are built and how the deck is surfaced.
#include "engine/core/TypeInfo.hpp"
#include "game/machines/bridge/RoadTextureType.hpp"

namespace slipway::game {

struct BridgeConfig {
    bool hasPillar = false;
    bool hasRoad = false;
    bool hasRightSlab = false;
    bool hasLeftSlab = false;
    RoadTextureType m_RoadTextureType = RoadTextureType::Road;

    static void Reflect(TypeBuilder<BridgeConfig>& b) {
        SLIPWAY_FIELD(b, hasPillar);
        SLIPWAY_FIELD(b, hasRoad);
        SLIPWAY_FIELD(b, hasRightSlab);
        SLIPWAY_FIELD(b, hasLeftSlab);
        SLIPWAY_FIELD(b, m_RoadTextureType);
    }
};

}  // namespace slipway::game
