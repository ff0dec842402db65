#pragma once
// SetLevelCash: a level-end screen label showing the cash reward of a level; the text label is on the
// object's first child.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SetLevelCash : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace slipway::game
