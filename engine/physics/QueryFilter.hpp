#pragma once
// QueryFilter: which colliders a ray cast or an overlap query may report.
#include <cstdint>

namespace slipway {

inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct QueryFilter {
    uint32_t layerMask = kAllLayers;  // bit n admits colliders on layer n
    bool includeTriggers = false;
};

}  // namespace slipway
