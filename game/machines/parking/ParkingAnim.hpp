#pragma once
// ParkingAnim: on a target object with a mesh renderer; makes it glow by swapping all its materials for
// the shared glow material and cycling that material's texture, and ends the glow for good (with the
// target's off-screen pointer) once the target has been used.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class Material;
}
namespace slipway::render {
class MeshRenderer;
}

namespace slipway::game {

class GameController;

class ParkingAnim : public Behaviour {
public:
    // Filled from the GameController singleton by the glow routine.
    Ref<GameController> gameController;
    // The renderer's own materials, saved when the component is created and given back by ResetAnim.
    std::vector<std::shared_ptr<Material>> saveMaterial;
    // Seconds each glow texture is shown.
    float delay = 1.0f;
    // The glow routine while it runs.
    RoutineHandle parkingAnimRoutine;
    // The mesh renderer on the same object, taken when the component is created.
    Ref<render::MeshRenderer> meshRenderer;

    void Awake() override;
    // Starts the glow again from the first texture, putting the glow material back on every slot.
    void OnEnable() override;
    // Pauses the glow; the glow materials stay on the renderer.
    void OnDisable() override;

    // The target has been used: the glow stops, the renderer gets its own materials back, and the
    // off-screen pointer and this component are removed.
    void ResetAnim();

    static void Reflect(ComponentBuilder<ParkingAnim>& b);

private:
    Routine Glow();
    void StopGlow();
};

}  // namespace slipway::game
