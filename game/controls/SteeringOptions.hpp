#pragma once
// SteeringOptions: a steering-mode chooser. Its three buttons call SetSteeringMode with 0, 1 or 2; the
// chosen mode is highlighted, and when a second parent is set (in the gameplay screen: the driving
// control groups) its child of that mode is shown too, so a change shows at once.
//
// Content: on a chooser screen. Designer fields:
//   SteeringOptionsSelectedParent  parent of the three highlights, in mode order
//   GP_SteeringModeParent          optional second parent of three objects in mode order
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SteeringOptions : public Behaviour {
public:
    Ref<Object> SteeringOptionsSelectedParent;
    Ref<Object> GP_SteeringModeParent;

    void OnEnable() override;
    void SetSteeringMode(int _steeringMode);

    static void Reflect(ComponentBuilder<SteeringOptions>& b);

private:
    Routine ShowCurrentMode();
};

}  // namespace slipway::game
