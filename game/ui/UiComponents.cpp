#include "game/ui/UiComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"
#include "game/ui/OffScreenPointerItem.hpp"
#include "game/ui/ResetBlink.hpp"

namespace slipway::game {

void RegisterGameUiComponents() {
    ComponentRegistry::Register<DialogManager>("DialogManager");
    ComponentRegistry::Register<GamplayUIController>("GamplayUIController");
    ComponentRegistry::Register<ResetBlink>("ResetBlink");
    ComponentRegistry::Register<OffScreenPointerItem>("OffScreenPointerItem");
}

}  // namespace slipway::game
