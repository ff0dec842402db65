/*
 * Logs the force whenever the engine reports a broken joint.
 */
#include "game/machines/effects/test.hpp"

#include "engine/core/Log.hpp"

namespace slipway::game {

void test::OnJointBreak(float breakForce) {
    Log::Info("A joint has just been broken!, force: {}", breakForce);
}

}  // namespace slipway::game
