#include "game/levels/GameController.hpp"

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/LevelTimer.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/services/AnalyticsInitialization.hpp"

namespace slipway::game {

void GameController::Awake() {
    // The argument includes inactive objects, which matters because LockModes activates the mode's
    // content only later, in Start.
    m_levelController = gameObject().GetComponentInChildren<LevelsController>(true);
    // A filled slot is left alone, so a second controller waking while the first is live does not
    // displace it.
    if (!instance) instance = this;
}

void GameController::Start() {
    LockModes();
}

void GameController::LockModes() {
    SceneController* sc = SceneController::instance.Get();
    if (!sc)
        Log::Error("GameController on '{}': no SceneController in the scene; playing mode 0",
                   gameObject().name());
    const int modeNumber = sc ? sc->modeNumber : 0;
    // Mode 1 can only have come from sc, because the fallback is 0, so sc needs no null check
    // inside this branch.
    if (modeNumber == 1) {
        Prefs::SetInt(PrefKeys::ModeUnlocked, 0);
        // Reset before the level is read for the event below, so mode 1 reports level 1.
        sc->currentLevel = 1;
    }
    Object& self = gameObject();
    // A mode with no matching child, such as 2 with two children, leaves them all inactive.
    for (size_t i = 0; i < self.childCount(); ++i) self.GetChild(i)->SetActive(int(i) == modeNumber);

    // Started from the splash scene; a run begun elsewhere has none and the event is not sent.
    const int level = sc ? sc->currentLevel : 1;
    if (AnalyticsInitialization* analytics = AnalyticsInitialization::instance.Get())
        analytics->LogEvent(fmt::format("dorvane{}started", level));
}

void GameController::SetMaterialTexture(Material& m_material, std::shared_ptr<Texture> m_texture) {
    m_material.mainTexture = std::move(m_texture);
}

void GameController::Reflect(ComponentBuilder<GameController>& b) {
    SLIPWAY_FIELD(b, timerScript);
    SLIPWAY_FIELD(b, m_playerController);
    SLIPWAY_FIELD(b, cameraController);
    SLIPWAY_FIELD(b, m_multipleCameraAngles);
    SLIPWAY_FIELD(b, m_OffScreenIndicator);
    SLIPWAY_FIELD(b, parkingGlowMaterial);
    SLIPWAY_FIELD(b, parkingGlowTextures);
}

}  // namespace slipway::game
