#include "game/ui/UiComponents.hpp"

#include "engine/anim/AnimComponents.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"
#include "game/ui/OffScreenPointerItem.hpp"
#include "game/ui/ResetBlink.hpp"

namespace slipway::game {

void RegisterGameUiComponents() {
    // The screens are made of the UI toolkit's widgets and the clip player; registering them here lets
    // the game's scenes load whether or not the engine has done so already (twice is harmless).
    RegisterUiComponents();
    RegisterAnimComponents();
    ComponentRegistry::Register<DialogManager>("DialogManager");
    ComponentRegistry::Register<GamplayUIController>("GamplayUIController");
    ComponentRegistry::Register<ResetBlink>("ResetBlink");
    ComponentRegistry::Register<OffScreenPointerItem>("OffScreenPointerItem");
}

}  // namespace slipway::game
