#pragma once
// ControlScreen: one control panel of the gameplay HUD (sliders, sticks and buttons for one kind of
// machine). The label is for the designer only; the panel's position in the list is what counts.
#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/flow/ControlName.hpp"

namespace slipway::game {

struct ControlScreen {
    ControlName _ControlName = ControlName::none;
    Ref<Object> ControlUIObject;

    static void Reflect(TypeBuilder<ControlScreen>& b) {
        SLIPWAY_FIELD(b, _ControlName);
        SLIPWAY_FIELD(b, ControlUIObject);
    }
};

}  // namespace slipway::game
