#include "game/GameComponents.hpp"

#include "game/audio/AudioComponents.hpp"
#include "game/controls/ControlsComponents.hpp"
#include "game/cues/CuesComponents.hpp"
#include "game/flow/FlowComponents.hpp"
#include "game/levels/LevelsComponents.hpp"
#include "game/machines/MachinesComponents.hpp"
#include "game/scoring/ScoringComponents.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/ui/MenuComponents.hpp"
#include "game/ui/UiComponents.hpp"

// Each subsystem folder declares its own Register<Subsystem>Components() in
// game/<subsystem>/<Subsystem>Components.hpp and adds one call here.

namespace slipway::game {
void RegisterGameComponents() {
    RegisterFlowComponents();
    RegisterLevelsComponents();
    RegisterMachineComponents();
    RegisterControlsComponents();
    RegisterScoringComponents();
    RegisterGameUiComponents();
    RegisterMenuComponents();
    RegisterServicesComponents();
    RegisterGameAudioComponents();
    RegisterCuesComponents();
}
}  // namespace slipway::game
