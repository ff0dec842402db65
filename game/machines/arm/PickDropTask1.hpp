#pragma once
// PickDropTask1: marks a task object as a pick task or a drop task for the arm machines.
//
// Content: on a task object, beside its PlayerConfig. Designer field:
//   isPickTask   true for a pick task, false for a drop task
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class PickDropTask1 : public Behaviour {
public:
    bool isPickTask = false;

    static void Reflect(ComponentBuilder<PickDropTask1>& b) { SLIPWAY_FIELD(b, isPickTask); }
};

}  // namespace slipway::game
