#pragma once
// Bridge: the four parts of the yard's bridge that the levels show or hide.
#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

struct Bridge {
    Ref<Object> Pillar;
    Ref<Object> Road;  // the road deck; its MeshRenderer takes the surface material
    Ref<Object> RightSlab;
    Ref<Object> LeftSlab;

    static void Reflect(TypeBuilder<Bridge>& b) {
        SLIPWAY_FIELD(b, Pillar);
        SLIPWAY_FIELD(b, Road);
        SLIPWAY_FIELD(b, RightSlab);
        SLIPWAY_FIELD(b, LeftSlab);
    }
};

}  // namespace slipway::game
