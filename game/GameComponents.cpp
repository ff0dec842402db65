#include "game/GameComponents.hpp"

// Each subsystem folder declares its own Register<Subsystem>Components() in
// game/<subsystem>/<Subsystem>Components.hpp and adds one call here.

namespace slipway::game {
void RegisterGameComponents() {}
}  // namespace slipway::game
