/*
 * Makes SceneController known to the component registry under the type name "SceneController".
 */
#include "game/flow/FlowComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/flow/SceneController.hpp"

namespace slipway::game {

void RegisterFlowComponents() {
    ComponentRegistry::Register<SceneController>("SceneController");
}

}  // namespace slipway::game
