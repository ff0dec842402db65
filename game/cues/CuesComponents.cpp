#include "game/cues/CuesComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/cues/DropCue.hpp"
#include "game/cues/HookView.hpp"
#include "game/cues/StepGuidance.hpp"
#include "game/cues/TaskInstruction.hpp"

namespace slipway::game {

void RegisterCuesComponents() {
    ComponentRegistry::Register<DropCue>("DropCue");
    ComponentRegistry::Register<HookView>("HookView");
    ComponentRegistry::Register<TaskInstruction>("TaskInstruction");
    ComponentRegistry::Register<StepGuidance>("StepGuidance");
}

}  // namespace slipway::game
