#pragma once
// OpenWorldController: marks the content of the second game mode; it has no behaviour of its own.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class OpenWorldController : public Behaviour {};

}  // namespace slipway::game
