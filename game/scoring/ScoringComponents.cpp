/*
 * Registers the scoring components with the component registry. Each goes in under a string equal
 * to its class name, and renaming a class does not change that string.
 */
#include "game/scoring/ScoringComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/scoring/SetLevelCash.hpp"
#include "game/scoring/SetTotalCash.hpp"
#include "game/scoring/StarController.hpp"
#include "game/scoring/Timer.hpp"

namespace slipway::game {

void RegisterScoringComponents() {
    ComponentRegistry::Register<Timer>("Timer");
    ComponentRegistry::Register<StarController>("StarController");
    ComponentRegistry::Register<SetLevelCash>("SetLevelCash");
    ComponentRegistry::Register<SetTotalCash>("SetTotalCash");
}

}  // namespace slipway::game
