#pragma once
// test: a designer's aid on an object with a breakable joint; writes the break force to the debug log
// when the joint breaks.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class test : public Behaviour {  // NOLINT(readability-identifier-naming): the game's own name for it
public:
    void OnJointBreak(float breakForce) override;
};

}  // namespace slipway::game
