#pragma once
// SetTotalCash: a level-end screen label showing the player's stored total cash; the text label is on
// the object's first child.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SetTotalCash : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace slipway::game
