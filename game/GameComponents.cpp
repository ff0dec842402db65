#include "game/GameComponents.hpp"

namespace slipway::game {
void RegisterGameComponents() {}
}  // namespace slipway::game
