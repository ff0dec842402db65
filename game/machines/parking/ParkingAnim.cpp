#include "game/machines/parking/ParkingAnim.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "game/levels/GameController.hpp"

namespace slipway::game {

namespace {

// Assigns the renderer's whole material list.
void SetRendererMaterial(render::MeshRenderer& renderer,
                         const std::vector<std::shared_ptr<Material>>& materials) {
    // Matches the slot count to the list first, so that every index set below exists and no
    // surplus slot remains.
    renderer.materials.resize(materials.size());
    for (size_t i = 0; i < materials.size(); ++i) renderer.SetSharedMaterial(i, materials[i]);
}

}  // namespace

void ParkingAnim::Reflect(ComponentBuilder<ParkingAnim>& b) {
    SLIPWAY_METHOD(b, ResetAnim);
}

void ParkingAnim::Awake() {
    meshRenderer = gameObject().GetComponent<render::MeshRenderer>();
    saveMaterial.clear();
    if (render::MeshRenderer* renderer = meshRenderer.Get()) {
        // Keeps shared pointers, so the original materials stay alive while the renderer shows the
        // glow.
        for (const Asset<Material>& m : renderer->materials) saveMaterial.push_back(m.value);
        return;
    }
    Log::Error("ParkingAnim on '{}': expected a MeshRenderer on the same object; the target cannot glow",
               gameObject().name());
}

void ParkingAnim::OnEnable() {
    // Stops any earlier run first, so two routines never change the texture side by side.
    StopGlow();
    parkingAnimRoutine = StartRoutine(Glow());
}

void ParkingAnim::OnDisable() {
    StopGlow();
}

void ParkingAnim::StopGlow() {
    if (parkingAnimRoutine) StopRoutine(parkingAnimRoutine);
    // The emptied handle makes a second StopGlow do nothing, as when OnDisable follows ResetAnim.
    parkingAnimRoutine = {};
}

Routine ParkingAnim::Glow() {
    // The reference is kept, so a later enabling skips this wait as long as the GameController
    // lives.
    while (!gameController) {
        gameController = GameController::instance;
        co_await NextFrame{};
    }
    GameController* game = gameController.Get();
    const std::shared_ptr<Material> glow = game ? game->parkingGlowMaterial.value : nullptr;
    const size_t textures = game ? game->parkingGlowTextures.size() : 0;
    if (!glow || textures == 0) {
        Log::Error(
            "ParkingAnim on '{}': the GameController needs a parkingGlowMaterial and at least one "
            "parkingGlowTextures entry; the target does not glow",
            gameObject().name());
        co_return;
    }
    // Fills as many slots as the renderer has, so every part of the mesh glows.
    if (render::MeshRenderer* renderer = meshRenderer.Get())
        SetRendererMaterial(*renderer,
                            std::vector<std::shared_ptr<Material>>(renderer->materials.size(), glow));

    size_t index = 0;
    while (Enabled()) {
        // Fetched again after each wait, because the GameController may have gone or its list may
        // have changed.
        game = gameController.Get();
        if (!game || game->parkingGlowTextures.empty()) co_return;
        index %= game->parkingGlowTextures.size();
        // The material is shared, so the new texture shows on every renderer using it. With three
        // textures and a delay of 1 second, the cycle 0, 1, 2 repeats every 3 seconds.
        GameController::SetMaterialTexture(*glow, game->parkingGlowTextures[index].value);
        index = (index + 1) % game->parkingGlowTextures.size();
        co_await WaitSeconds{delay};
    }
}

void ParkingAnim::ResetAnim() {
    StopGlow();
    if (render::MeshRenderer* renderer = meshRenderer.Get()) SetRendererMaterial(*renderer, saveMaterial);
    World& world = GetWorld();
    // The off-screen arrow's target (game/ui's OffScreenPointerItem, above the machines) goes with the
    // glow; it is found by its registered name.
    if (Component* pointer = gameObject().GetComponentByTypeName("OffScreenPointerItem"))
        world.Destroy(*pointer);
    world.Destroy(*this);
}

}  // namespace slipway::game
