#pragma once
// RoofCraneController: lets the roof crane's scene wiring (a control's event or a clip event) hide the
// right-hand slider of its control panel.
//
// Content: on the roof crane. Designer field:
//   rightSlider   the right-hand slider control
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class RoofCraneController : public Behaviour {
public:
    Ref<Object> rightSlider;

    void DisableSliders();

    static void Reflect(ComponentBuilder<RoofCraneController>& b);
};

}  // namespace slipway::game
