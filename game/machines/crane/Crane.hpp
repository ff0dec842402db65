#pragma once
// Crane: one control of a crane-type machine, filled in by the designer: which objects it moves, by
// which virtual axis, how far per frame and within which limits, plus the control's running state.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/machines/crane/CoordinateAxis.hpp"
#include "game/machines/crane/MovementType.hpp"

namespace slipway::game {

struct Crane {
    MovementType m_MovementType = MovementType::Rotate;
    // Only the object at currentArmIndex moves; a telescopic arm lists its rods in extension order.
    std::vector<Ref<Object>> armObjects;
    std::string virtualInputName;
    // Per frame at full deflection: degrees, distance units or scale units.
    float movementSpeed = 2.0f;
    // Limits per arm object (same index as armObjects): a Rotate limit is an angle in -180 … 180, a
    // Translate limit a local position component, a Scale limit a local scale component.
    std::vector<float> minValue;
    std::vector<float> maxValue;
    CoordinateAxis directionAxis = CoordinateAxis::x;
    // Sign of the last non-zero input: 1 negative, 2 positive.
    int previousDirection = 1;
    bool hasDirectionChanged = false;
    int currentArmIndex = 0;
    int totalArms = 0;
    // Scale controls: keep HookObject at a world height scale of 1 while its parent stretches.
    bool shouldMaintainHookScale = false;
    Ref<Object> HookObject;

    static void Reflect(TypeBuilder<Crane>& b);
};

}  // namespace slipway::game
