#pragma once
// TaskInstruction: the one short instruction the HUD shows while its task is in progress, naming the
// control to use, and for a level's first task the control the hint points at until the player moves it.
//
// Content: on a task object, beside its PlayerConfig. Designer fields:
//   instruction   the text ("Lower the hook onto the plate: HOIST slider or {CraneHoist-}"); keys are named
//                 as {axis or button} (see KeyHint::Expand), so the text follows the player's bindings
//   hintControl   the HUD control the first task's hint outlines; empty: no hint
//   hintAxis      the virtual axis (or button) that control drives; moving it ends the hint
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class TaskInstruction : public Behaviour {
public:
    std::string instruction;
    Ref<Object> hintControl;
    std::string hintAxis;

    static void Reflect(ComponentBuilder<TaskInstruction>& b) {
        SLIPWAY_FIELD(b, instruction);
        SLIPWAY_FIELD(b, hintControl);
        SLIPWAY_FIELD(b, hintAxis);
    }
};

}  // namespace slipway::game
