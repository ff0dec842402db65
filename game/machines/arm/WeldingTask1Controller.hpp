#pragma once
// WeldingTask1Controller: marks a task object as a welding task for the arm machines; it has no
// behaviour of its own.
//
// Content: on a task object, beside its PlayerConfig.
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class WeldingTask1Controller : public Behaviour {};

}  // namespace slipway::game
