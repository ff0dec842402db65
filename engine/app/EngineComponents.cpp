#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/app/ContactShadow.hpp"
#include "engine/app/DropLine.hpp"
#include "engine/app/MeshColliderSource.hpp"
#include "engine/audio/AudioRegistration.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/model/ModelAssets.hpp"
#include "engine/physics/PhysicsRegistration.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/vehicles/VehicleComponents.hpp"

namespace slipway {

// Each engine folder that defines components registers them here.
void RegisterEngineComponents() {
    RegisterAudioTypes();
    RegisterAnimComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterVehicleComponents();
    RegisterRenderComponents();
    ModelAssets::RegisterLoaders();
    InstallMeshColliderSource();
    // Ground cues: rays through the physics scene drawn by the renderer.
    ComponentRegistry::Register<ContactShadow>("ContactShadow");
    ComponentRegistry::Register<DropLine>("DropLine");
}

}  // namespace slipway
