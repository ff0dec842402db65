#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/audio/AudioRegistration.hpp"

namespace slipway {

// Each engine folder that defines components registers them here.
void RegisterEngineComponents() {
    RegisterAudioTypes();
    RegisterAnimComponents();
}

}  // namespace slipway
