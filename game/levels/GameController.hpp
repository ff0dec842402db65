#pragma once
// GameController: the root of the gameplay scene's game content and the scene's singleton through
// which machines and tasks reach the timer, the machines, the level controller, the cameras and the
// off-screen indicator. It activates the current mode's content and reports the level start.
//
// Content: on the root object of the gameplay content; child 0 is mode 0's content (holding the level
// container with LevelsController and StarController), child 1 mode 1's (marked OpenWorldController).
// Put this root before the HUD in the scene so its start (which may reset the level in mode 1) runs
// before the timer's. Designer fields:
//   timerScript             the HUD's Timer (a LevelTimer)
//   m_playerController      the PlayerController
//   cameraController        the vehicle follow camera
//   m_multipleCameraAngles  the camera-angle switcher (receives "ResetCamera")
//   m_OffScreenIndicator    the off-screen indicator
//   parkingGlowMaterial     the material every waiting target shows (a material file)
//   parkingGlowTextures     the frames the glow steps through, at least one (image files)
// m_levelController is found below this object at creation (inactive objects included).
#include <memory>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/ContextRef.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class Material;
class Texture;
}  // namespace slipway

namespace slipway::ui {
class OffScreenIndicator;
}

namespace slipway::game {

class LevelsController;
class PlayerController;
class LevelTimer;

class GameController : public Behaviour {
public:
    // The scene's live GameController; each gameplay scene's own one takes the slot when it wakes.
    static inline ContextRef<GameController> instance;

    Ref<LevelTimer> timerScript;
    Ref<PlayerController> m_playerController;
    Ref<Component> cameraController;
    Ref<Component> m_multipleCameraAngles;
    Ref<ui::OffScreenIndicator> m_OffScreenIndicator;
    Ref<LevelsController> m_levelController;
    Asset<Material> parkingGlowMaterial;
    std::vector<Asset<Texture>> parkingGlowTextures;

    void Awake() override;
    void Start() override;

    // Material helpers of the parking glow.
    static void SetMaterialTexture(Material& m_material, std::shared_ptr<Texture> m_texture);

    static void Reflect(ComponentBuilder<GameController>& b);

private:
    // Activates the content of the current mode (resetting the level in mode 1) and logs the start.
    void LockModes();
};

}  // namespace slipway::game
