#include "game/GameComponents.hpp"

#include "game/flow/FlowComponents.hpp"
#include "game/levels/LevelsComponents.hpp"
#include "game/scoring/ScoringComponents.hpp"
#include "game/ui/UiComponents.hpp"

// Each subsystem folder declares its own Register<Subsystem>Components() in
// game/<subsystem>/<Subsystem>Components.hpp and adds one call here.

namespace slipway::game {
void RegisterGameComponents() {
    RegisterFlowComponents();
    RegisterLevelsComponents();
    RegisterScoringComponents();
    RegisterGameUiComponents();
}
}  // namespace slipway::game
