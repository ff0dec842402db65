#include "game/machines/effects/test.hpp"

#include "engine/core/FixedLog.hpp"

namespace slipway::game {

void test::OnJointBreak(float breakForce) {
    FixedLog::Info("A joint has just been broken!, force: {}", breakForce);
}

}  // namespace slipway::game
