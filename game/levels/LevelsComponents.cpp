/*
 * Enters this group's components in the registry in one call, each under a string equal to its
 * class name. Lookups by type name, such as LateBound's, compare against the registered name, so
 * changing a string here also affects those callers. A new component of the group needs its own
 * line.
 */
#include "game/levels/LevelsComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/ObjectiveManager.hpp"
#include "game/levels/OpenWorldController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/levels/PlayerUIController.hpp"

namespace slipway::game {

void RegisterLevelsComponents() {
    ComponentRegistry::Register<LevelsController>("LevelsController");
    ComponentRegistry::Register<PlayerController>("PlayerController");
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<OpenWorldController>("OpenWorldController");
    ComponentRegistry::Register<PlayerConfig>("PlayerConfig");
    ComponentRegistry::Register<PlayerUIController>("PlayerUIController");
    ComponentRegistry::Register<ObjectiveManager>("ObjectiveManager");
}

}  // namespace slipway::game
