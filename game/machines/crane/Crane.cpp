/*
 * Lists the fields of Crane for reflection: the designer's settings and also the running state,
 * such as currentArmIndex and previousDirection, which CraneOperator changes while the machine is
 * operated.
 */
#include "game/machines/crane/Crane.hpp"

namespace slipway::game {

void Crane::Reflect(TypeBuilder<Crane>& b) {
    SLIPWAY_FIELD(b, m_MovementType);
    SLIPWAY_FIELD(b, armObjects);
    SLIPWAY_FIELD(b, virtualInputName);
    SLIPWAY_FIELD(b, movementSpeed);
    SLIPWAY_FIELD(b, minValue);
    SLIPWAY_FIELD(b, maxValue);
    SLIPWAY_FIELD(b, directionAxis);
    SLIPWAY_FIELD(b, previousDirection);
    SLIPWAY_FIELD(b, hasDirectionChanged);
    SLIPWAY_FIELD(b, currentArmIndex);
    SLIPWAY_FIELD(b, totalArms);
    SLIPWAY_FIELD(b, shouldMaintainHookScale);
    SLIPWAY_FIELD(b, HookObject);
}

}  // namespace slipway::game
