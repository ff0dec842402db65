#include "engine/app/Application.hpp"

namespace slipway {

// Each engine folder that defines components registers them here as it lands.
void RegisterEngineComponents() {}

}  // namespace slipway
