#pragma once
// DialogScreen: one entry of a DialogManager's screen list, the screen's root object and the name it
// is requested by. Activating the object shows the screen.
#include "engine/core/Object.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/flow/ScreenName.hpp"

namespace slipway::game {

struct DialogScreen {
    ScreenName _ScreenName = ScreenName::MainMenu;
    Ref<Object> ScreenObject;

    static void Reflect(TypeBuilder<DialogScreen>& b) {
        SLIPWAY_FIELD(b, _ScreenName);
        SLIPWAY_FIELD(b, ScreenObject);
    }
};

}  // namespace slipway::game
